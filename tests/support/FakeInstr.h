/*
 * Switch and query calls go through one private helper that logs the call, looks up a scripted
 * failure, stores the resulting status and throws when it is negative; the reply fields are read
 * only after it returns. A test fills the public fields first, runs the code, then compares the
 * log. Device clear and the error query bypass that helper, so a scripted failure has no effect on
 * them.
 */
#pragma once
// A scripted switch module: records every card call, answers from fields,
// and fails named operations the way the live module does (status recorded,
// user exception raised).
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "framework/UserException.h"
#include "instr/CInstr.h"

class FakeInstr : public CInstr {
public:
    void SelfTest(std::string& text) override
    {
        Call("SelfTest");
        // Assigned after Call, so a scripted failure throws first and leaves the caller's text as
        // it was.
        text = selfTestText;
    }
    std::int16_t QueryOpc() override
    {
        Call("QueryOpc");
        return 1;
    }
    // Leaves lastStatus alone, so the status of a failed operation can still be read after the
    // clear that follows it.
    void DeviceClear() override { calls.push_back("DeviceClear"); }
    std::int16_t ReadStatusByte() override
    {
        Call("ReadStatusByte");
        return statusByte;
    }
    void ErrorQuery(std::int32_t& code, std::string& message) override
    {
        calls.push_back("ErrorQuery");
        lastStatus = 0;  // the query records its own (successful) status
        if (errors.empty()) {
            code = 0;
            message = "No error";
            return;
        }
        // One entry leaves the queue per query; with two queued, the third query answers 0 and "No
        // error".
        code = errors.front().first;
        message = errors.front().second;
        errors.pop_front();
    }
    // This getter and the two below leave no entry in calls, so expected logs must not list them.
    ViStatus GetLastStatus() override { return lastStatus; }
    std::int16_t GetCardNumber() override { return cardNumber; }
    std::uint16_t GetInterfaceType() override { return intfType; }
    std::int32_t OpenChannel(std::int32_t channel) override
    {
        Call("OpenChannel " + std::to_string(channel));
        return 0;
    }
    std::int32_t OpenChannelList(const std::string& list) override
    {
        Call("OpenChannelList " + list);
        return 0;
    }
    std::int32_t CloseChannel(std::int32_t channel) override
    {
        Call("CloseChannel " + std::to_string(channel));
        return 0;
    }
    void QueryClosedChannels(std::string& text) override
    {
        Call("QueryClosedChannels");
        text = closedReply;
    }
    void QueryCardType(std::int16_t card, std::string& text) override
    {
        Call("QueryCardType " + std::to_string(card));
        text = cardType;
    }

    // Operation name (first word of the recorded call) -> status it fails with.
    std::map<std::string, ViStatus> failures;
    std::vector<std::string> calls;
    std::deque<std::pair<std::int32_t, std::string>> errors;
    std::string selfTestText = "0, Self test passed";
    std::string closedReply;
    std::string cardType = "CORVANTA,R7316A,0,A.08.00";
    std::int16_t statusByte = 0;
    std::int16_t cardNumber = 1;
    std::uint16_t intfType = 3;
    ViStatus lastStatus = 0;

private:
    void Call(const std::string& call)
    {
        calls.push_back(call);
        // "CloseChannel 103" is looked up as "CloseChannel"; a call without a blank is looked up
        // whole, since substr then runs to the end.
        const auto it = failures.find(call.substr(0, call.find(' ')));
        lastStatus = it == failures.end() ? 0 : it->second;
        // Zero and positive statuses are recorded without an exception; only a negative one
        // throws.
        if (lastStatus < 0)
            throw fw::CUserException();
    }
};
