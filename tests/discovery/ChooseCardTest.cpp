// The card choice against a scripted module: the guess from the logical
// address, the scan and how a failing card-type query ends it or not, and
// the number read back from the chosen entry.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "FakeUserInterface.h"
#include "cvr7316/cvr7316.h"
#include "discovery/ChooseCard.h"
#include "framework/UserException.h"
#include "instr/CInstrSim.h"
#include "res/Strings.h"
#include "visa/visa.h"

namespace {

const std::string kR7316 = "CORVANTA,R7316A,0,A.08.00";
const std::string kOther = "OTHERCO,DMM100,0,1.0";

// Answers each card number from a script (unscripted: "NONE"); a scripted
// status fails the call the way the live module does, after writing the text.
class ScriptedCards : public CInstr {
public:
    struct Answer {
        std::string text;
        ViStatus status = VI_SUCCESS;
    };
    void QueryCardType(std::int16_t card, std::string& text) override
    {
        asked.push_back(card);
        const auto it = script.find(card);
        const Answer a = it == script.end() ? Answer{"NONE"} : it->second;
        text = a.text;
        m_last = a.status;
        if (a.status < VI_SUCCESS)
            throw fw::CUserException();
    }
    ViStatus GetLastStatus() override { return m_last; }

    std::map<int, Answer> script;
    std::vector<int> asked;

private:
    ViStatus m_last = VI_SUCCESS;
};

ConnectionInfo Conn(std::uint16_t intf, int la)
{
    ConnectionInfo conn;
    conn.m_nIntfType = intf;
    conn.m_nLogicalAddr = la;
    conn.m_nCardNumber = 77;  // discovery's value does not matter; the choice sets it
    return conn;
}

TEST(ChooseCard, GpibVxiGuessFromLogicalAddressEndsTheChoice)
{
    ScriptedCards instr;
    instr.script = {{3, {kR7316}}};
    FakeUserInterface ui;
    ConnectionInfo conn = Conn(VI_INTF_GPIB_VXI, 26);
    ChooseCard(instr, conn, ui);
    EXPECT_EQ(conn.m_nCardNumber, 3);
    EXPECT_EQ(instr.asked, std::vector<int>{3});
    EXPECT_TRUE(ui.offered.empty());
}

TEST(ChooseCard, UnknownLogicalAddressGuessesZeroThenScans)
{
    ScriptedCards instr;
    instr.script = {{1, {kR7316}}};
    FakeUserInterface ui;
    ConnectionInfo conn = Conn(VI_INTF_GPIB_VXI, -1);
    ChooseCard(instr, conn, ui);
    EXPECT_EQ(instr.asked, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(conn.m_nCardNumber, 1);
}

TEST(ChooseCard, FailedGuessIsReportedAndCountsAsNone)
{
    ScriptedCards instr;
    // The driver wrote the card's text, but the call timed out: not trusted.
    instr.script = {{1, {kR7316, VI_ERROR_TMO}}, {2, {kOther}}, {3, {kR7316}}};
    FakeUserInterface ui;
    ConnectionInfo conn = Conn(VI_INTF_GPIB_VXI, 0);
    ChooseCard(instr, conn, ui);
    // The guess and the first scan step both time out; each is reported,
    // and the second ends the scan with its text judged.
    EXPECT_EQ(ui.messages, std::vector<std::string>(2, res::LoadString(res::IDS_TIMEOUT)));
    EXPECT_EQ(instr.asked, (std::vector<int>{1, 1}));
    EXPECT_EQ(conn.m_nCardNumber, 1);
}

TEST(ChooseCard, GuessWithQueuedErrorsStillJudgesTheReply)
{
    ScriptedCards instr;
    instr.script = {{5, {kR7316, INSTR_ERROR_STATUS}}};
    FakeUserInterface ui;
    ConnectionInfo conn = Conn(VI_INTF_GPIB_VXI, 4);
    ChooseCard(instr, conn, ui);
    EXPECT_EQ(conn.m_nCardNumber, 5);
    EXPECT_EQ(instr.asked, std::vector<int>{5});
}

TEST(ChooseCard, DirectVxiIsAlwaysCardOne)
{
    ScriptedCards instr;
    FakeUserInterface ui;
    ConnectionInfo conn = Conn(VI_INTF_VXI, 24);
    ChooseCard(instr, conn, ui);
    EXPECT_EQ(conn.m_nCardNumber, 1);
    EXPECT_TRUE(instr.asked.empty());
}

TEST(ChooseCard, AFailureOtherThanQueuedErrorsEndsTheScan)
{
    ScriptedCards instr;
    instr.script = {{1, {kOther}}, {2, {kR7316}}, {3, {"", VI_ERROR_SYSTEM_ERROR}}, {4, {kR7316}}};
    FakeUserInterface ui;
    ConnectionInfo conn = Conn(VI_INTF_GPIB, 10900);
    ChooseCard(instr, conn, ui);
    EXPECT_EQ(instr.asked, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(conn.m_nCardNumber, 2);
    EXPECT_EQ(ui.messages, std::vector<std::string>{res::LoadString(res::IDS_API_FAILURE)});
    EXPECT_TRUE(ui.offered.empty());
}

TEST(ChooseCard, QueuedErrorsLetTheScanGoOn)
{
    ScriptedCards instr;
    instr.script = {{2, {kR7316, INSTR_ERROR_STATUS}}, {1, {kOther}}, {3, {kR7316}}};
    FakeUserInterface ui;
    ui.choices = {{fw::IDOK, 1}};
    ConnectionInfo conn = Conn(VI_INTF_GPIB, 10900);
    ChooseCard(instr, conn, ui);
    EXPECT_EQ(instr.asked, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(ui.offered, (std::vector<std::vector<std::string>>{{"Card 2  ", "Card 3  "}}));
    EXPECT_EQ(conn.m_nCardNumber, 3);
}

TEST(ChooseCard, ScanStopsAfterCard99)
{
    ScriptedCards instr;
    for (int card = 1; card <= 120; ++card)
        instr.script[card] = {kOther};
    FakeUserInterface ui;
    ConnectionInfo conn = Conn(VI_INTF_GPIB, -1);
    ChooseCard(instr, conn, ui);
    EXPECT_EQ(instr.asked.size(), 99u);
    EXPECT_EQ(conn.m_nCardNumber, 1);
}

TEST(ChooseCard, NonLiveModuleOnGpibOffersEveryCardNumber)
{
    CInstrSim instr;
    FakeUserInterface ui;
    ConnectionInfo conn = Conn(VI_INTF_GPIB, -1);
    ChooseCard(instr, conn, ui);
    ASSERT_EQ(ui.offered.size(), 1u);
    ASSERT_EQ(ui.offered[0].size(), 99u);
    EXPECT_EQ(ui.offered[0].front(), "Card 1  ");
    EXPECT_EQ(ui.offered[0].back(), "Card 99  ");
    EXPECT_EQ(conn.m_nCardNumber, 1);  // cancelled: the first match stays
}

struct EntryCase {
    std::string entry;
    std::optional<int> card;
};

class CardFromEntryTest : public ::testing::TestWithParam<EntryCase> {};

TEST_P(CardFromEntryTest, ReadsOneOrTwoDigits)
{
    EXPECT_EQ(CardFromEntry(GetParam().entry), GetParam().card) << GetParam().entry;
}

INSTANTIATE_TEST_SUITE_P(Table, CardFromEntryTest,
                         ::testing::Values(EntryCase{CardEntryText(5), 5}, EntryCase{CardEntryText(12), 12},
                                           EntryCase{CardEntryText(99), 99}, EntryCase{"Card 123", 12},
                                           EntryCase{"Card ", std::nullopt}, EntryCase{"Card x1", std::nullopt},
                                           EntryCase{"", std::nullopt}, EntryCase{"Card 7", 7}));

}  // namespace
