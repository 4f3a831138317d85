/*
 * Keeps a log of switching actions, newest first and limited to kCapacity entries, and turns it
 * into rows of text and CSV. AddOutsideChanges records through Add, so each relay it finds counts
 * as a change of its own. ToCsv passes the titles and then each entry's HistoryCells through
 * CsvLine.
 */
#include "model/SwitchHistory.h"

#include <cstdio>
#include <ctime>

const char* HistoryActionText(HistoryAction action)
{
    switch (action) {
    case HistoryAction::Close:
        return "close";
    case HistoryAction::Open:
        return "open";
    case HistoryAction::Reset:
        return "reset";
    case HistoryAction::Restore:
        return "restore";
    case HistoryAction::ReadBack:
        return "read back";
    case HistoryAction::Outside:
        return "changed outside the panel";
    }
    return "";
}

const HistoryRow& HistoryTitles()
{
    // The titles must stay in the order in which HistoryCells fills the columns.
    static const HistoryRow titles{"Time", "Channel", "Label", "Action", "Result", "Read back"};
    return titles;
}

namespace {

std::string TimeText(std::chrono::system_clock::time_point time)
{
    using namespace std::chrono;
    // floor rounds down even for times before 1970, so millis stays within 0-999.
    const auto whole = floor<seconds>(time);
    const std::time_t t = system_clock::to_time_t(whole);
    const auto millis = duration_cast<milliseconds>(time - whole).count();
    std::tm local{};
    localtime_r(&t, &local);
    char text[40];
    const std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    // strftime returns the length written, so the milliseconds start on its NUL: 14:05:09 and 42
    // ms give 14:05:09.042.
    std::snprintf(text + n, sizeof text - n, ".%03d", int(millis));
    return text;
}

}  // namespace

HistoryRow HistoryCells(const HistoryEntry& entry)
{
    return {TimeText(entry.time), entry.channel < 0 ? std::string("all") : std::to_string(entry.channel),
            entry.label,          HistoryActionText(entry.action),
            entry.result,         entry.readBack};
}

void SwitchHistory::Add(HistoryEntry entry)
{
    m_entries.push_front(std::move(entry));
    if (m_entries.size() > kCapacity)
        m_entries.pop_back();
    ++m_revision;
    // Called last, so the callback finds the entry and the new revision in place.
    if (m_onChange)
        m_onChange();
}

int SwitchHistory::AddOutsideChanges(std::chrono::system_clock::time_point time, const ChannelSet& changed,
                                     const RelayStates& now, int cardNumber, const ChannelLabelTable& labels)
{
    int added = 0;
    for (std::size_t n = 0; n < now.size(); ++n) {
        // A relay whose state is not known is passed over even if marked changed, as there is no
        // direction to record.
        if (!changed.test(n) || now[n] < 0)
            continue;
        const bool closed = now[n] != 0;
        // Card 1, index 3 gives channel 103. Add puts each entry at the front, so the highest
        // channel ends up first.
        Add({time, cardNumber * 100 + int(n), std::string(LabelText(labels[n].com)), HistoryAction::Outside,
             closed ? "closed" : "opened", closed ? "closed" : "open"});
        ++added;
    }
    return added;
}

std::string CsvLine(const HistoryRow& cells)
{
    std::string line;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i)
            line += ',';
        const std::string& cell = cells[i];
        // Only a cell with a comma, quote or line break is quoted, and quotes inside it are
        // doubled: Pump "A" becomes "Pump ""A""".
        if (cell.find_first_of(",\"\r\n") == std::string::npos) {
            line += cell;
            continue;
        }
        line += '"';
        for (char c : cell) {
            if (c == '"')
                line += '"';
            line += c;
        }
        line += '"';
    }
    line += "\r\n";
    return line;
}

std::string SwitchHistory::ToCsv() const
{
    std::string csv = CsvLine(HistoryTitles());
    for (const HistoryEntry& entry : m_entries)
        csv += CsvLine(HistoryCells(entry));
    return csv;
}
