// The one read-back every command and click runs: what it leaves in the
// relay model for each kind of answer, and which relays it leaves unknown.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "FakeUserInterface.h"
#include "framework/UserException.h"
#include "model/PanelHost.h"
#include "switching/RelayReadBack.h"
#include "visa/visa.h"

namespace {

// A card that answers the closed-channel query with a fixed text or fails
// it; attached like the live module once it has a session.
class AnsweringCard final : public CInstr {
public:
    AnsweringCard(bool attached, std::string reply, ViStatus failWith) : m_reply(std::move(reply)), m_failWith(failWith)
    {
        if (attached)
            Attach(1);
    }
    ViStatus GetLastStatus() override { return m_status; }
    void QueryClosedChannels(std::string& text) override
    {
        text = m_reply;
        m_status = m_failWith;
        if (m_failWith < VI_SUCCESS)
            throw fw::CUserException();
    }

private:
    std::string m_reply;
    ViStatus m_failWith;
    ViStatus m_status = VI_SUCCESS;
};

// Relay 5 closed, every other open.
std::string Flags(std::size_t length)
{
    std::string text;
    for (int n = 0; n < 64; ++n)
        text += std::string(n ? "," : "") + (n == 5 ? '1' : '0');
    return text.substr(0, length);
}

struct ReadBackCase {
    const char* name;
    bool attached;
    std::string reply;
    ViStatus failWith;
    ReadBack want;
    std::vector<std::string> messages;
    RelayLook look;  // of a relay nobody knew; relay 2, commanded closed before, stays Normal
    std::int32_t state5;
};

class RelayReadBackAnswers : public testing::TestWithParam<ReadBackCase> {};

TEST_P(RelayReadBackAnswers, LeaveUnknownOnlyWhatNobodyKnows)
{
    const ReadBackCase& c = GetParam();
    AnsweringCard card(c.attached, c.reply, c.failWith);
    FakeUserInterface ui;
    NoPanelWindows host;
    CPan1Obj panel(host, "no-such-file.lbl", "Addr Unknown");
    panel.RecordCommanded(2, 1);

    EXPECT_EQ(ReadBackRelays(card, ui, panel), c.want);
    EXPECT_EQ(ui.messages, c.messages);
    EXPECT_EQ(panel.m_check[5].Look(), c.look);
    EXPECT_EQ(panel.m_check[63].Look(), c.look);
    EXPECT_EQ(panel.m_nState[5], c.state5);
    // What was commanded without error is not in doubt; a card that
    // reports relay 2 open contradicts it.
    EXPECT_EQ(panel.m_check[2].Look(), c.want == ReadBack::Applied ? RelayLook::Mismatch : RelayLook::Normal);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RelayReadBackAnswers,
    testing::Values(
        ReadBackCase{"WholeReply", true, Flags(127), VI_SUCCESS, ReadBack::Applied, {}, RelayLook::Normal, 1},
        // The module without a card answers nothing: the states it shows are all there is.
        ReadBackCase{"NoCardAnswersNothing", false, "", VI_SUCCESS, ReadBack::Short, {}, RelayLook::Normal, 0},
        ReadBackCase{"CardAnswersTooLittle", true, Flags(126), VI_SUCCESS, ReadBack::Short, {}, RelayLook::Unknown, 0},
        ReadBackCase{"TimeOut", true, "", VI_ERROR_TMO, ReadBack::Failed, {"Time Out !"}, RelayLook::Unknown, 0},
        ReadBackCase{"OtherFailure", true, "", VI_ERROR_IO, ReadBack::Failed, {"API failure."}, RelayLook::Unknown, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
