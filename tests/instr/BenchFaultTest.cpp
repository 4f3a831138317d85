// Every fault the bench can hold, met by the live module through the real
// driver, and what ReportInstrError then tells the user.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LiveCard.h"
#include "RecordingUi.h"
#include "framework/UserException.h"
#include "instr/ReportInstrError.h"
#include "visa/visa.h"

namespace {

// The text stays empty if nothing is written to it. An exception passes through, so the caller
// then gets no result at all.
std::string Closed(CInstr& i)
{
    std::string text;
    i.QueryClosedChannels(text);
    return text;
}

// Channel 105 is index 5 on card 1. The driver status is returned as text, so a successful close
// reads "0".
std::string CloseChannel(CInstr& i)
{
    return std::to_string(i.CloseChannel(105));
}

std::string SelfTest(CInstr& i)
{
    std::string text;
    i.SelfTest(text);
    return text;
}

std::string CardType(CInstr& i, std::int16_t card)
{
    std::string text;
    i.QueryCardType(card, text);
    return text;
}

// One case: the resource string selects the simulated instrument and with it the fault, `run`
// makes the one call that meets it, and the rest is what must be seen afterwards.
struct Fault {
    const char* name;
    const char* resource;
    std::function<std::string(CInstr&)> run;
    ViStatus status;                                             // GetLastStatus after the call
    std::vector<std::string> log;                                // what the user saw and heard
    std::function<bool(const std::string&)> resultOk = nullptr;  // when the call succeeds
};

const char* const kTimeOut = "box Time Out !";

// Cases that raise expect an error status and the boxes of the report. Cases that succeed expect
// an empty log and judge the returned text. `rfind(x, 0) == 0` in them is a prefix test, and a
// full flags reply is 127 characters long: 64 flags and 63 commas.
const Fault kFaults[] = {
    {"TimeoutOnCommand", "GPIB-VXI0::8::INSTR", CloseChannel, VI_ERROR_TMO, {kTimeOut}},
    {"TimeoutOnFirstWrite", "GPIB-VXI0::16::INSTR", CloseChannel, VI_ERROR_TMO, {kTimeOut}},
    {"TimeoutOnFirstRead", "GPIB-VXI0::24::INSTR", CloseChannel, VI_ERROR_TMO, {kTimeOut}},
    {"ErrorsQueuedAtStart",
     "GPIB-VXI0::32::INSTR",
     CloseChannel,
     INSTR_ERROR_STATUS,
     {"beep", "box Instrument reports error: -221  Settings conflict", "beep",
      "box Instrument reports error: -222  Data out of range", "beep",
      "box Instrument reports error: -100  Command error"}},
    {"ErrorOnCommand",
     "GPIB-VXI0::40::INSTR",
     CloseChannel,
     INSTR_ERROR_STATUS,
     {"beep", "box Instrument reports error: -224  Illegal parameter value"}},
    // The status check reads first; the error query's read times out, which
    // the error query reports itself, and the loop ends.
    {"ErrorQueryTimesOut", "GPIB-VXI0::48::INSTR", CloseChannel, INSTR_ERROR_STATUS, {kTimeOut}},
    {"GarbledStatusByte", "GPIB-VXI0::56::INSTR", CloseChannel, CVR7316_ERROR_INV_RESPONSE, {"box API failure."}},
    {"GarbledSelfTest", "GPIB-VXI0::64::INSTR", SelfTest, CVR7316_ERROR_INV_RESPONSE, {"box API failure."}},
    {"CardAnswersNone",
     "GPIB-VXI0::80::INSTR",
     [](CInstr& i) { return CardType(i, 1); },
     VI_SUCCESS,
     {},
     [](const std::string& r) { return r.rfind("NONE", 0) == 0; }},
    {"NoLineFeed",
     "GPIB-VXI0::88::INSTR",
     Closed,
     VI_SUCCESS,
     {},
     [](const std::string& r) { return r.size() == 127 && r[0] == '0'; }},
    {"PaddedReplyCutToBuffer",
     "GPIB-VXI0::96::INSTR",
     [](CInstr& i) { return CardType(i, 1); },
     VI_SUCCESS,
     {},
     [](const std::string& r) { return r.size() == 255 && r.rfind("CORVANTA,R7316A", 0) == 0; }},
    {"AttributeFailureUnseen",
     "GPIB-VXI0::104::INSTR",
     CloseChannel,
     VI_SUCCESS,
     {},
     [](const std::string& r) { return r == "0"; }},
    {"SwitchboxNeverNone",
     "GPIB0::9::INSTR",
     [](CInstr& i) { return CardType(i, 7); },
     VI_SUCCESS,
     {},
     [](const std::string& r) { return !r.empty() && r.rfind("NONE", 0) != 0; }},
};

class BenchFaults : public testing::TestWithParam<Fault> {};

// Opens the card, makes the one call and, if it raises, reports the failure as a caller would. The
// log then holds the report's beeps and boxes in order, or stays empty when the call succeeded.
TEST_P(BenchFaults, ReportedAsTheUserShouldSeeThem)
{
    const Fault& f = GetParam();
    RecordingUi ui;
    // The module is handed references to `conn` and `ui`, so both are declared before the card and
    // destroyed after it.
    ConnectionInfo conn;
    LiveCard card{f.resource, conn, ui};
    // Stops here when opening failed, because `module` is then null and is dereferenced below.
    ASSERT_EQ(card.initStatus, VI_SUCCESS);

    // The caller's pattern: the status that raised goes to the report.
    std::string result;
    ViStatus status = VI_SUCCESS;
    try {
        result = f.run(*card.module);
        status = card.module->GetLastStatus();
    } catch (const fw::CUserException&) {
        // The status is read before the report starts. The report itself sends queries to the
        // module, and these replace the last status, so reading it afterwards could give the
        // status of an error query in place of the failed call.
        status = card.module->GetLastStatus();
        ReportInstrError(*card.module, ui, status);
    }
    EXPECT_EQ(status, f.status);
    // Cases that raise leave `resultOk` unset, and calling an empty std::function would throw.
    if (f.resultOk) {
        EXPECT_TRUE(f.resultOk(result)) << result;
    }
    EXPECT_EQ(ui.log, f.log);
    // Zero means that each wait cursor begun was also ended, including on the path through the
    // exception.
    EXPECT_EQ(ui.waitDepth, 0);
}

// The case name becomes part of the test name, so it must be unique within the table and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Faults, BenchFaults, testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

// A call that leaves errors queued still hands over the text the driver
// wrote: the card choice judges that reply. The queue is never read here,
// so every case sees it full.
struct TextOnRaise {
    // One query that fills a text and then raises, with the check its text must still pass.
    const char* name;
    std::function<void(CInstr&, std::string&)> run;
    std::function<bool(const std::string&)> textOk;
};

// GoogleTest finds this overload by its name and argument type and prints the case name with it,
// where it would otherwise dump the bytes of the struct.
void PrintTo(const TextOnRaise& c, std::ostream* os)
{
    *os << c.name;
}

class TextKeptOnRaise : public testing::TestWithParam<TextOnRaise> {};

// The text is passed by reference, so what was written to it survives the exception, which a
// return value would not. Starting from "stale" proves that the driver's reply was stored before
// the raise and not skipped.
TEST_P(TextKeptOnRaise, WhenErrorsAreQueued)
{
    RecordingUi ui;
    ConnectionInfo conn;
    LiveCard card{"GPIB-VXI0::120::INSTR", conn, ui};
    ASSERT_EQ(card.initStatus, VI_SUCCESS);
    std::string text = "stale";
    EXPECT_THROW(GetParam().run(*card.module, text), fw::CUserException);
    EXPECT_EQ(card.module->GetLastStatus(), INSTR_ERROR_STATUS);
    EXPECT_TRUE(GetParam().textOk(text)) << text;
}

// Card 1 gives its identity and card 5 gives NONE, so the caller can tell a present card from an
// absent one even though both calls raise. The third case expects the complete flags text, 64
// flags and 63 commas.
INSTANTIATE_TEST_SUITE_P(
    Texts, TextKeptOnRaise,
    testing::Values(TextOnRaise{"CardType", [](CInstr& i, std::string& t) { i.QueryCardType(1, t); },
                                [](const std::string& t) { return t == "CORVANTA,R7316A,0,A.08.00"; }},
                    TextOnRaise{"OtherCardType", [](CInstr& i, std::string& t) { i.QueryCardType(5, t); },
                                [](const std::string& t) { return t.rfind("NONE", 0) == 0; }},
                    TextOnRaise{"ClosedChannels", [](CInstr& i, std::string& t) { i.QueryClosedChannels(t); },
                                [](const std::string& t) { return t.size() == 127 && t[0] == '0' && t[1] == ','; }}),
    [](const auto& info) { return std::string(info.param.name); });

// The plain test can share the suite name because the parameterised cases run under the prefix
// "Faults/". LiveCard returns before it creates the module when init fails, so callers must check
// `initStatus` or `module` first, and the user has been shown nothing.
TEST(BenchFaults, ResourceThatWillNotOpenGivesNoModule)
{
    RecordingUi ui;
    ConnectionInfo conn;
    LiveCard card{"GPIB-VXI0::112::INSTR", conn, ui};
    EXPECT_NE(card.initStatus, VI_SUCCESS);
    EXPECT_EQ(card.module, nullptr);
    EXPECT_TRUE(ui.log.empty());
}

}  // namespace
