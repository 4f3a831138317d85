#pragma once
// A scripted module that holds its 64 relays: closes and opens move them
// (unless stuck), the read-back reports them, and a named operation fails
// as FakeInstr's do. `sent` lists only the switching calls, what reaches
// the card.
#include <array>
#include <string>
#include <vector>

#include "FakeInstr.h"

class StatefulCard : public FakeInstr {
public:
    StatefulCard() { Attach(1); }

    std::int32_t CloseChannel(std::int32_t ch) override { return Move("close", ch, true); }
    std::int32_t OpenChannel(std::int32_t ch) override { return Move("open", ch, false); }
    std::int32_t OpenChannelList(const std::string& list) override
    {
        sent.push_back("reset");
        const std::int32_t status = FakeInstr::OpenChannelList(list);  // throws when it fails
        for (int n = 0; n < 64; ++n)
            if (!stuck[std::size_t(n)])
                closed[std::size_t(n)] = false;
        return status;
    }
    void QueryClosedChannels(std::string& text) override
    {
        closedReply.clear();
        for (int n = 0; n < 64; ++n)
            closedReply += std::string(n ? "," : "") + (closed[std::size_t(n)] ? '1' : '0');
        FakeInstr::QueryClosedChannels(text);
    }

    std::array<bool, 64> closed{};
    std::array<bool, 64> stuck{};
    std::vector<std::string> sent;

private:
    std::int32_t Move(const char* what, std::int32_t ch, bool close)
    {
        sent.push_back(std::string(what) + " " + std::to_string(ch));
        const std::int32_t status =
            close ? FakeInstr::CloseChannel(ch) : FakeInstr::OpenChannel(ch);  // throws when it fails
        if (!stuck[std::size_t(ch % 100)])
            closed[std::size_t(ch % 100)] = close;
        return status;
    }
};
