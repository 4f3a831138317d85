/*
 * Checks the texts CtlReport makes: one line for a relay, and a quoted, escaped JSON string.
 */
#include "ctl/CtlReport.h"

#include <gtest/gtest.h>

namespace {

TEST(CtlReport, RelayLinesSayWhatTheCardHolds)
{
    EXPECT_EQ(RelayLine({103, "Pump", 1, RelayLook::Normal, 1}), "103 Pump closed");
    EXPECT_EQ(RelayLine({104, "", 0, RelayLook::Normal, -1}), "104 open");
    EXPECT_EQ(RelayLine({104, "Valve", 0, RelayLook::Mismatch, 1}), "104 Valve open (commanded closed)");
    // An unknown look hides the state: the fields say 1 and 1, yet the line does not claim closed.
    EXPECT_EQ(RelayLine({105, "Heater", 1, RelayLook::Unknown, 1}), "105 Heater unknown");
}

TEST(CtlReport, JsonStringsEscapeWhatJsonForbids)
{
    EXPECT_EQ(JsonString("a\"b\\c"), R"("a\"b\\c")");
    EXPECT_EQ(JsonString("tab\there\n"), R"("tab\u0009here\u000a")");
    // A label file's 8-bit bytes stay valid UTF-8 in the document.
    EXPECT_EQ(JsonString("\xe9t\x7f"), R"("\u00e9t\u007f")");
}

}  // namespace
