// Every operation of the live module through the real driver and the
// simulated VISA library, on a card reset before each case.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "LiveCard.h"
#include "RecordingUi.h"
#include "framework/UserException.h"
#include "instr/ChannelText.h"
#include "visa/visa.h"

namespace {

// The closed-channel flags text of card 1 with the given indices closed.
std::string Flags(std::initializer_list<int> closed)
{
    std::string text;
    for (int n = 0; n < kChannelCount; ++n) {
        if (n)
            text.push_back(',');
        text.push_back('0');
    }
    // Closed flags overwrite the all-open text in place: index 5 changes character 10, since a
    // comma follows each flag but the last.
    for (int n : closed)
        text[std::size_t(2 * n)] = '1';
    return text;
}

std::string Closed(CInstr& instr)
{
    std::string text;
    instr.QueryClosedChannels(text);
    return text;
}

// An operation reduced to one string, so that statuses, numbers and texts can all be compared in a
// single table.
struct Operation {
    const char* name;
    std::function<std::string(CInstr&)> run;
    std::string expected;
};

// Each case starts with all relays of card 1 open, so the expected flags name just the channels
// the case itself leaves closed.
const Operation kOperations[] = {
    {"SelfTest",
     [](CInstr& i) {
         std::string text;
         i.SelfTest(text);
         return text;
     },
     "0, Self test passed"},
    {"QueryOpc", [](CInstr& i) { return std::to_string(i.QueryOpc()); }, "1"},
    {"ReadStatusByte", [](CInstr& i) { return std::to_string(i.ReadStatusByte()); }, "0"},
    {"ErrorQueryEmpty",
     [](CInstr& i) {
         // -1 differs from the expected 0, so the result shows that the call wrote the code.
         std::int32_t code = -1;
         std::string message;
         i.ErrorQuery(code, message);
         return std::to_string(code) + " " + message;
     },
     "0 No error"},
    {"QueryCardType",
     [](CInstr& i) {
         std::string text;
         i.QueryCardType(1, text);
         return text;
     },
     "CORVANTA,R7316A,0,A.08.00"},
    {"QueryClosedChannelsAllOpen", Closed, Flags({})},
    {"CloseChannel",
     [](CInstr& i) {
         // Channels 105 and 163 are indices 5 and 63, the second being the last on the card. The
         // first status is kept because later calls do not return it again.
         const auto status = i.CloseChannel(105);
         i.CloseChannel(163);
         return std::to_string(status) + " " + Closed(i);
     },
     "0 " + Flags({5, 63})},
    {"OpenChannel",
     [](CInstr& i) {
         // Two channels are closed and one is opened again. Index 40 staying closed shows that
         // opening acts on the named channel and not on the whole card.
         i.CloseChannel(105);
         i.CloseChannel(140);
         const auto status = i.OpenChannel(105);
         return std::to_string(status) + " " + Closed(i);
     },
     "0 " + Flags({40})},
    {"OpenChannelList",
     [](CInstr& i) {
         i.CloseChannel(100);
         i.CloseChannel(131);
         const auto status = i.OpenChannelList(WholeCardList(1));
         return std::to_string(status) + " " + Closed(i);
     },
     "0 " + Flags({})},
    {"StatusOfLastCall",
     [](CInstr& i) {
         i.CloseChannel(107);
         return std::to_string(i.GetLastStatus());
     },
     "0"},
    {"GetTimeout", [](CInstr& i) { return std::to_string(i.GetTimeout()); }, "2000"},
    {"ConnectionInfo",
     [](CInstr& i) {
         // These values come from the `conn` fields that SetUp fills in, and the last one is the
         // bool of IsAttached printed as 1.
         return std::to_string(i.GetSlot()) + " " + std::to_string(i.GetLogicalAddress()) + " " + i.GetAddressText() +
                " " + std::to_string(i.GetCardNumber()) + " " + i.GetLabelFileName() + " " +
                std::to_string(i.GetInterfaceType()) + " " + std::to_string(i.IsAttached());
     },
     "5 72 GPIB-VXI0::72::INSTR 1 rack.lbl 3 1"},
    {"DeviceClearKeepsRelays",
     [](CInstr& i) {
         // Channel 111 is index 11. It must still be closed afterwards: a device clear resets
         // communication, not the relays.
         i.CloseChannel(111);
         i.DeviceClear();
         return Closed(i);
     },
     Flags({11})},
};

class LiveModule : public testing::TestWithParam<Operation> {
protected:
    // The card member is already open when this runs, so the module sees these fields because it
    // reads `conn` through a reference. The assertion must come before the module is used, since
    // that is null after a failed init. Opening the whole card last keeps relays closed by an
    // earlier case out of this one.
    void SetUp() override
    {
        conn.m_strAddress = "GPIB-VXI0::72::INSTR";
        conn.m_nSlot = 5;
        conn.m_nLogicalAddr = 72;
        conn.m_nCardNumber = 1;
        conn.m_nIntfType = 3;
        conn.m_strLabelFile = "rack.lbl";
        ASSERT_EQ(card.initStatus, VI_SUCCESS);
        card.module->OpenChannelList(WholeCardList(1));
    }

    // The order matters: the card is constructed with references to `conn` and `ui`, so it must be
    // built after them and destroyed before them.
    RecordingUi ui;
    ConnectionInfo conn;
    LiveCard card{"GPIB-VXI0::72::INSTR", conn, ui};
};

// The log must stay empty because the module shows nothing to the user on success.
TEST_P(LiveModule, AnswersFromTheCard)
{
    EXPECT_EQ(GetParam().run(*card.module), GetParam().expected);
    EXPECT_TRUE(ui.log.empty());
}

INSTANTIATE_TEST_SUITE_P(Operations, LiveModule, testing::ValuesIn(kOperations),
                         [](const auto& info) { return std::string(info.param.name); });

// This uses the parameterised fixture without a parameter, so GetParam must not be called here.
TEST_F(LiveModule, ChannelOffTheCardRaisesWithTheQueuedError)
{
    // Channel 164 would be index 64, one past the last index, 63.
    EXPECT_THROW(card.module->CloseChannel(164), fw::CUserException);
    EXPECT_EQ(card.module->GetLastStatus(), INSTR_ERROR_STATUS);
    std::int32_t code = 0;
    std::string message;
    // The module raises but leaves the error in the queue for the caller to read. After this read
    // the flags query below can run without raising, and it shows that the refused command closed
    // nothing.
    card.module->ErrorQuery(code, message);
    EXPECT_EQ(code, -224);
    EXPECT_EQ(message, "Illegal parameter value");
    EXPECT_EQ(Closed(*card.module), Flags({}));
}

// A call on the closed session raises with a VISA status and not INSTR_ERROR_STATUS, so the report
// would treat it as an API failure and not start reading the error queue.
TEST_F(LiveModule, ClosedSessionFailsAsAnApiFailure)
{
    card.module->Close();
    EXPECT_THROW(card.module->CloseChannel(105), fw::CUserException);
    EXPECT_EQ(card.module->GetLastStatus(), VI_ERROR_INV_OBJECT);
    // The destructor's close of the same session must stay harmless.
}

TEST_F(LiveModule, OtherCardNumberIsNotQueried)
{
    // The module looks at the card number at each query, so the change takes effect at once. 100
    // lies outside 1 to 99 and gives an empty text, yet the close still works because 105 carries
    // its own card number. Setting the number back to 1 shows index 5 closed.
    conn.m_nCardNumber = 100;
    card.module->CloseChannel(105);
    EXPECT_EQ(Closed(*card.module), "");
    conn.m_nCardNumber = 1;
    EXPECT_EQ(Closed(*card.module), Flags({5}));
}

// Both cards are opened completely before one channel is closed on the second. If the two sessions
// shared relays, index 9 would show up on the first card as well.
TEST(LiveModuleOverVxi, TwoCardsHoldTheirOwnRelays)
{
    RecordingUi ui;
    ConnectionInfo conn;
    LiveCard gpibVxi{"GPIB-VXI0::72::INSTR", conn, ui};
    LiveCard vxi{"VXI0::16::INSTR", conn, ui};
    ASSERT_TRUE(gpibVxi.module && vxi.module);
    gpibVxi.module->OpenChannelList(WholeCardList(1));
    vxi.module->OpenChannelList(WholeCardList(1));
    vxi.module->CloseChannel(109);
    EXPECT_EQ(Closed(*vxi.module), Flags({9}));
    EXPECT_EQ(Closed(*gpibVxi.module), Flags({}));
}

}  // namespace
