// The switching history: newest first, bounded, the cells and the CSV they
// give, and the rows a read-back adds for relays changed outside the panel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "LabelExpect.h"
#include "model/LabelFileReader.h"
#include "model/SwitchHistory.h"

namespace {

using Clock = std::chrono::system_clock;

// A local time, so the text does not depend on the machine's zone.
Clock::time_point At(int hour, int minute, int second, int millis)
{
    // tm_year counts from 1900 and tm_mon from 0, so 11 is December. A tm_isdst of -1 lets mktime
    // work out daylight saving itself. time_t is taken in whole seconds, so the milliseconds are
    // added afterwards.
    std::tm tm{};
    tm.tm_year = 2026 - 1900;
    tm.tm_mon = 11;
    tm.tm_mday = 31;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = -1;
    return Clock::from_time_t(std::mktime(&tm)) + std::chrono::milliseconds(millis);
}

TEST(SwitchHistory, NewestFirstAndAtMostAThousand)
{
    SwitchHistory history;
    for (int n = 0; n < 1005; ++n)
        history.Add({At(14, 0, 0, 0), n, "", HistoryAction::Close, "done", ""});
    ASSERT_EQ(history.Size(), SwitchHistory::kCapacity);
    // Of 1005 entries the first five, channels 0 to 4, are dropped, so the oldest one kept, at
    // index 999, is channel 5.
    EXPECT_EQ(history.At(0).channel, 1004);
    EXPECT_EQ(history.At(999).channel, 5);
    // The revision counts every addition, not the rows kept, so a change is noticeable even when
    // the size stays at the limit.
    EXPECT_EQ(history.Revision(), 1005u);
}

// An entry with its plain cells and its CSV line; the two differ only where quoting is needed.
struct CellCase {
    const char* name;
    HistoryEntry entry;
    HistoryRow cells;
    std::string csv;
};

// Channel -1 stands for the whole card and reads "all". A CSV field with a comma, quote or line
// break is wrapped in quotes and its inner quotes are doubled; the line break inside stays a bare
// LF, while the record ends in CR LF.
const CellCase kCellCases[] = {
    {"Close",
     {At(14, 5, 7, 42), 103, "Pump", HistoryAction::Close, "done", "closed"},
     {"2026-12-31 14:05:07.042", "103", "Pump", "close", "done", "closed"},
     "2026-12-31 14:05:07.042,103,Pump,close,done,closed\r\n"},
    {"ResetOfTheWholeCard",
     {At(9, 0, 0, 999), -1, "", HistoryAction::Reset, "Time Out !", "failed"},
     {"2026-12-31 09:00:00.999", "all", "", "reset", "Time Out !", "failed"},
     "2026-12-31 09:00:00.999,all,,reset,Time Out !,failed\r\n"},
    {"QuotesCommasAndLineBreaks",
     {At(0, 0, 0, 0), 5, "a,b", HistoryAction::Open, "refused: \"x\"\nsee", ""},
     {"2026-12-31 00:00:00.000", "5", "a,b", "open", "refused: \"x\"\nsee", ""},
     "2026-12-31 00:00:00.000,5,\"a,b\",open,\"refused: \"\"x\"\"\nsee\",\r\n"},
    {"Outside",
     {At(23, 59, 59, 1), 212, "Heater", HistoryAction::Outside, "closed", "closed"},
     {"2026-12-31 23:59:59.001", "212", "Heater", "changed outside the panel", "closed", "closed"},
     "2026-12-31 23:59:59.001,212,Heater,changed outside the panel,closed,closed\r\n"},
};

class HistoryCell : public testing::TestWithParam<CellCase> {};

TEST_P(HistoryCell, GivesTheRowAndItsCsvLine)
{
    const CellCase& c = GetParam();
    EXPECT_EQ(HistoryCells(c.entry), c.cells);
    EXPECT_EQ(CsvLine(HistoryCells(c.entry)), c.csv);
}

INSTANTIATE_TEST_SUITE_P(Entries, HistoryCell, testing::ValuesIn(kCellCases),
                         [](const testing::TestParamInfo<CellCase>& info) { return std::string(info.param.name); });

TEST(SwitchHistory, CsvHasTitlesThenNewestFirst)
{
    SwitchHistory history;
    history.Add({At(1, 0, 0, 0), 1, "a", HistoryAction::Close, "done", ""});
    history.Add({At(2, 0, 0, 0), 1, "a", HistoryAction::Open, "done", ""});
    // Both entries are for channel 1, so only the order of adding decides which row comes first.
    EXPECT_EQ(history.ToCsv(), "Time,Channel,Label,Action,Result,Read back\r\n"
                               "2026-12-31 02:00:00.000,1,a,open,done,\r\n"
                               "2026-12-31 01:00:00.000,1,a,close,done,\r\n");
}

TEST(SwitchHistory, OneRowForEachRelayChangedOutside)
{
    ChannelLabelTable labels = Defaults();
    LabelFileReader(labels, "").Feed("CHAN3[Pump]\n");
    RelayStates now{};
    now[3] = 1;
    now[5] = -1;  // not read: no row
    ChannelSet changed;
    changed.set(3).set(4).set(5);
    SwitchHistory history;
    // Three relays are marked changed, but 5 has no known state, so two rows are added and 2 is
    // returned.
    EXPECT_EQ(history.AddOutsideChanges(At(3, 0, 0, 0), changed, now, 2, labels), 2);
    ASSERT_EQ(history.Size(), 2u);
    // Rows are added in channel order, so relay 3 goes in first and ends up at index 1, behind
    // relay 4. Card 2 makes them 203 and 204.
    EXPECT_EQ(history.At(1), (HistoryEntry{At(3, 0, 0, 0), 203, "Pump", HistoryAction::Outside, "closed", "closed"}));
    // Relay 4 was left at 0, so it counts as opened, and it shows its default label because the
    // file names only channel 3.
    EXPECT_EQ(history.At(0), (HistoryEntry{At(3, 0, 0, 0), 204, "Com  4", HistoryAction::Outside, "opened", "open"}));
}

}  // namespace
