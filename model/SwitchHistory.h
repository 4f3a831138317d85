#pragma once
// The switching history: the last 1,000 actions on the card, newest first,
// each with what was asked, how it ended and what a read-back found.
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include "model/ChannelLabels.h"
#include "model/Interlocks.h"

enum class HistoryAction {
    Close,
    Open,
    Reset,
    Restore,
    ReadBack,
    Outside,  // a read-back found a relay switched without the panel asking
};

struct HistoryEntry {
    std::chrono::system_clock::time_point time;
    int channel = -1;  // module channel number (card x 100 + index); -1 the whole card
    std::string label;
    HistoryAction action = HistoryAction::ReadBack;
    std::string result;    // in words: "done", "refused: ...", the message shown
    std::string readBack;  // what the read-back found: "closed", "open", "" when none ran
    friend bool operator==(const HistoryEntry&, const HistoryEntry&) = default;
};

inline constexpr std::size_t kHistoryColumns = 6;
using HistoryRow = std::array<std::string, kHistoryColumns>;

// "close", "open", "reset", "restore", "read back", "changed outside the panel"
const char* HistoryActionText(HistoryAction action);
// The column titles and one entry's cells, as the window shows them and
// the CSV export writes them: time (local, to the millisecond), channel,
// label, action, result, read-back.
const HistoryRow& HistoryTitles();
HistoryRow HistoryCells(const HistoryEntry& entry);

class SwitchHistory {
public:
    static constexpr std::size_t kCapacity = 1000;

    // Adds at the top; the oldest entry beyond the capacity goes.
    void Add(HistoryEntry entry);
    // One "changed outside the panel" row for each relay in `changed`, with
    // the state the card reports in `now`. Returns how many rows it added.
    int AddOutsideChanges(std::chrono::system_clock::time_point time, const ChannelSet& changed, const RelayStates& now,
                          int cardNumber, const ChannelLabelTable& labels);

    std::size_t Size() const { return m_entries.size(); }
    const HistoryEntry& At(std::size_t row) const { return m_entries[row]; }  // row 0 is the newest
    // Counts every change, so a window redraws only when something happened.
    std::uint64_t Revision() const { return m_revision; }
    // Runs after every change (a window that shows the history).
    void SetOnChange(std::function<void()> onChange) { m_onChange = std::move(onChange); }

    // Every entry, newest first, after a title line; RFC 4180 quoting.
    std::string ToCsv() const;

private:
    std::deque<HistoryEntry> m_entries;
    std::uint64_t m_revision = 0;
    std::function<void()> m_onChange;
};

// One CSV line (with its CRLF) of the cells; a cell with a comma, a quote or
// a line break is quoted, its quotes doubled.
std::string CsvLine(const HistoryRow& cells);
