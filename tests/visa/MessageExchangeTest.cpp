// The message exchange on a scripted device: which messages reach the
// device from writes in pieces, and how reads in spans end (count, END,
// term character), also after part of a reply was read.
#include "sim/MessageExchange.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace visasim {
namespace {

using Outcome = MessageExchange::Outcome;

// Answers each message with the next scripted reply; a late reply comes at
// the first wait for one.
class ScriptedDevice final : public Device {
public:
    std::vector<std::string> messages;
    std::deque<WriteResult> replies;
    std::optional<std::string> late;

    const std::string& Name() const override { return m_name; }
    bool IsMessageBased() const override { return true; }
    bool HasRegisters() const override { return false; }
    ViStatus Open() override { return VI_SUCCESS; }
    ViStatus GetAttribute(ViAttr, void*) const override { return VI_ERROR_NSUP_ATTR; }
    WriteResult Write(std::string_view message) override
    {
        messages.emplace_back(message);
        if (replies.empty())
            return {};
        WriteResult r = std::move(replies.front());
        replies.pop_front();
        return r;
    }
    bool ReadTimesOut() override { return false; }
    std::optional<std::string> AwaitLateReply(std::chrono::steady_clock::time_point) override
    {
        return std::exchange(late, std::nullopt);
    }
    std::uint8_t StatusByte(bool) override { return 0; }
    void Clear() override {}
    void Trigger() override {}
    ViStatus ControlRen(ViUInt16) override { return VI_SUCCESS; }
    void SetServiceRequestHandler(std::function<void()>) override {}
    ViStatus ReadRegister(std::uint32_t, int, std::uint32_t&) override { return VI_ERROR_NSUP_OPER; }
    ViStatus WriteRegister(std::uint32_t, int, std::uint32_t) override { return VI_ERROR_NSUP_OPER; }

private:
    const std::string m_name = "GPIB0::1::INSTR";
};

struct Exchange {
    std::shared_ptr<ScriptedDevice> device = std::make_shared<ScriptedDevice>();
    MessageExchange exchange{device};

    // One read of at most `count`: the bytes and how it ended.
    std::pair<std::string, Outcome> Read(std::size_t count, std::optional<char> term = std::nullopt)
    {
        std::string buffer(count, '\0');
        std::size_t got = 0;
        const Outcome outcome = exchange.Read(buffer.data(), count, {term, false},
                                              MessageExchange::Clock::now() + std::chrono::milliseconds(50), got);
        buffer.resize(got);
        return {buffer, outcome};
    }
};

TEST(MessageExchange, WritesInPiecesReachTheDeviceAsWholeMessages)
{
    Exchange x;
    const auto now = MessageExchange::Clock::now();
    x.exchange.Write("RECEIVE\nabc", false, now);
    x.exchange.Write(std::string(100000, 'x'), false, now);  // no line feed: nothing ends
    x.exchange.Write("def\nSTR \"a\nb\"", false, now);       // a line feed in a string ends nothing
    x.exchange.Write("\n#15ab\ncdTAIL", false, now);         // nor one in a block
    EXPECT_EQ(x.device->messages,
              (std::vector<std::string>{"RECEIVE\n", "abc" + std::string(100000, 'x') + "def\n", "STR \"a\nb\"\n"}));
    EXPECT_EQ(x.exchange.Unsent(), std::string("#15ab\ncdTAIL").size());
    x.exchange.Write(" END", true, now);
    EXPECT_EQ(x.device->messages.back(), "#15ab\ncdTAIL END");
    EXPECT_EQ(x.exchange.Unsent(), 0u);
}

TEST(MessageExchange, ReadsEndAtTheCountEndOrTermCharacterAcrossResponses)
{
    Exchange x;
    x.device->replies.push_back({false, "ab;x\ncd\n", {5, 8}});
    x.exchange.Write("Q1;Q2\n", true, MessageExchange::Clock::now());
    EXPECT_EQ(x.Read(2), std::pair(std::string("ab"), Outcome::Count));
    EXPECT_EQ(x.Read(10, ';'), std::pair(std::string(";"), Outcome::TermChar));
    EXPECT_EQ(x.Read(10), std::pair(std::string("x\n"), Outcome::Done));  // END of the first response
    EXPECT_TRUE(x.exchange.ReplyWaiting());
    EXPECT_EQ(x.Read(10, '\n'), std::pair(std::string("cd\n"), Outcome::Done));  // END and term on one byte: END
    EXPECT_FALSE(x.exchange.ReplyWaiting());
}

TEST(MessageExchange, LateReplyFollowsWhatIsLeftOfTheFirst)
{
    Exchange x;
    x.device->replies.push_back({false, "abcd", {}});
    x.exchange.Write("Q\n", true, MessageExchange::Clock::now());
    EXPECT_EQ(x.Read(2), std::pair(std::string("ab"), Outcome::Count));
    x.device->late = "ef";
    EXPECT_EQ(x.Read(10), std::pair(std::string("cd"), Outcome::Done));
    EXPECT_EQ(x.Read(10), std::pair(std::string("ef"), Outcome::Done));
}

TEST(MessageExchange, DeliverAfterAPartialReadGivesTheRest)
{
    Exchange x;
    x.device->replies.push_back({false, "abcdef", {}});
    x.exchange.Write("Q\n", true, MessageExchange::Clock::now());
    EXPECT_EQ(x.Read(4), std::pair(std::string("abcd"), Outcome::Count));
    std::string out;
    ASSERT_TRUE(x.exchange.Deliver(out));
    EXPECT_EQ(out, "ef");
    EXPECT_FALSE(x.exchange.Deliver(out));
}

}  // namespace
}  // namespace visasim
