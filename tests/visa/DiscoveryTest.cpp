// The pure parts of LAN discovery: the settings' lines and the checks on
// every answer a peer sends.
#include "lan/Discovery.h"
#include "lan/Vxi11Discovery.h"

#include <arpa/inet.h>
#include <cstring>
#include <gtest/gtest.h>

namespace visasim::lan {
namespace {

// Feeds hand-built datagrams, settings lines and environment values to the discovery functions and
// compares what they return, so the tests open no socket themselves. Answers are put together as
// 32-bit words and handed to PortOfAnswer with the xid they must carry; the same word builder
// supplies the expected bytes of the query. Settings lines and environment strings are applied to
// a DiscoverySettings created inside each test, so nothing passes from one test to the next. The
// last test turns settings plus a list of found hosts into resource names.
constexpr std::uint32_t kXid = 0x12345678;

// Each word becomes four bytes, most significant first, so 1024 gives 00 00 04 00. The `extra`
// zero bytes lengthen an answer without changing its fields: seven words and 4000 extra make 4028
// bytes.
std::vector<char> Words(std::initializer_list<std::uint32_t> words, std::size_t extra = 0)
{
    std::vector<char> out;
    for (const std::uint32_t w : words) {
        // RPC fields travel in network order; without the swap a little-endian host would build
        // answers that no check could match.
        const std::uint32_t n = htonl(w);
        const char* b = reinterpret_cast<const char*>(&n);
        out.insert(out.end(), b, b + 4);
    }
    out.resize(out.size() + extra, 0);
    return out;
}

// One datagram and the port it must yield. In the verifier case the length word 8 covers the two
// words 7, 7, so the status is the 0 after them and the port is 4000; a length of 400 points past
// the 28 bytes present.
struct AnswerCase {
    const char* what;
    std::vector<char> bytes;
    // No value means the answer is refused, which includes port 0 and 70000, a number too large
    // for 16 bits.
    std::optional<unsigned short> port;
};

class DiscoveryAnswer : public testing::TestWithParam<AnswerCase> {};

TEST_P(DiscoveryAnswer, OnlyAWholeReplyToOurQueryNamesAPort)
{
    const AnswerCase& c = GetParam();
    // The empty case may pass a null pointer with size 0, so the size has to be looked at before
    // the bytes.
    EXPECT_EQ(PortOfAnswer(c.bytes.data(), c.bytes.size(), kXid), c.port) << c.what;
}

// xid, REPLY, MSG_ACCEPTED, verifier flavour and length, SUCCESS, port.
INSTANTIATE_TEST_SUITE_P(
    Peer, DiscoveryAnswer,
    testing::Values(AnswerCase{"sound", Words({kXid, 1, 0, 0, 0, 0, 1024}), 1024},
                    AnswerCase{"with a verifier", Words({kXid, 1, 0, 1, 8, 7, 7, 0, 4000}), 4000},
                    AnswerCase{"port 0: not registered", Words({kXid, 1, 0, 0, 0, 0, 0}), std::nullopt},
                    AnswerCase{"another xid", Words({kXid + 1, 1, 0, 0, 0, 0, 1024}), std::nullopt},
                    AnswerCase{"a call, not a reply", Words({kXid, 0, 0, 0, 0, 0, 1024}), std::nullopt},
                    AnswerCase{"rejected", Words({kXid, 1, 1, 0, 0, 0, 0}), std::nullopt},
                    AnswerCase{"an error status", Words({kXid, 1, 0, 0, 0, 1, 1024}), std::nullopt},
                    AnswerCase{"cut short", Words({kXid, 1, 0, 0, 0, 0}), std::nullopt},
                    AnswerCase{"trailing bytes", Words({kXid, 1, 0, 0, 0, 0, 1024, 5}), std::nullopt},
                    AnswerCase{"far too long", Words({kXid, 1, 0, 0, 0, 0, 1024}, 4000), std::nullopt},
                    AnswerCase{"a verifier longer than the datagram", Words({kXid, 1, 0, 0, 400, 0, 1024}),
                               std::nullopt},
                    AnswerCase{"no port number", Words({kXid, 1, 0, 0, 0, 0, 70000}), std::nullopt},
                    AnswerCase{"empty", {}, std::nullopt}));

TEST(DiscoveryQuery, IsOneGetPortCallForTheCoreProgramOverTcp)
{
    const std::vector<char> query = GetPortQuery(kXid);
    // xid, CALL, RPC 2, portmapper 100000 v2, GETPORT, two empty auths,
    // then program 0x0607AF, version 1, TCP, port 0.
    EXPECT_EQ(query, Words({kXid, 0, 2, 100000, 2, 3, 0, 0, 0, 0, 0x0607AF, 1, 6, 0}));
}

struct LineCase {
    const char* line;
    bool discovery;  // a discovery line at all
    // Looked at only when `discovery` is true.
    bool accepted;
};

class DiscoveryLine : public testing::TestWithParam<LineCase> {};

TEST_P(DiscoveryLine, IsRecognisedAndChecked)
{
    DiscoverySettings settings;
    // There are three outcomes: no value for a line that is not about discovery, an empty string
    // for an accepted line, and a message for a refused one.
    const auto why = ApplyDiscoveryLine(GetParam().line, settings);
    ASSERT_EQ(why.has_value(), GetParam().discovery) << GetParam().line;
    if (why) {
        EXPECT_EQ(why->empty(), GetParam().accepted) << GetParam().line << ": " << *why;
    }
}

// "discovery on" counts as a discovery line that is wrong, so a mistyped keyword is reported and
// not passed over. A prefix of 33 exceeds the 32 bits of an IPv4 address.
INSTANTIATE_TEST_SUITE_P(
    File, DiscoveryLine,
    testing::Values(LineCase{"discover on", true, true}, LineCase{"discover  off", true, true},
                    LineCase{"discover maybe", true, false}, LineCase{"discover-time 250", true, true},
                    LineCase{"discover-time 0", true, false}, LineCase{"discover-time 99999", true, false},
                    LineCase{"discover-time 1s", true, false}, LineCase{"discover-broadcast off", true, true},
                    LineCase{"discover-mdns off", true, true}, LineCase{"discover-mdns later", true, false},
                    LineCase{"discover-host 10.1.2.3", true, true}, LineCase{"discover-host 10.1.2.0/24", true, true},
                    LineCase{"discover-host 10.1.2.0/33", true, false},
                    LineCase{"discover-device * gpib0,9", true, true},
                    LineCase{"discover-device 10.1.2.3 nonsense", true, false}, LineCase{"discovery on", true, false},
                    LineCase{"TCPIP0::10.1.2.3::inst0::INSTR", false, false}));

TEST(DiscoverySettings, TheEnvironmentSwitchesAndSetsTheWindow)
{
    DiscoverySettings settings;
    EXPECT_FALSE(ApplyDiscoveryEnvironment(nullptr, settings));
    EXPECT_FALSE(ApplyDiscoveryEnvironment("", settings));
    EXPECT_FALSE(settings.enabled);
    // A bare number does two things: it turns discovery on and sets the window in milliseconds.
    EXPECT_EQ(ApplyDiscoveryEnvironment("300", settings), "");
    EXPECT_TRUE(settings.enabled);
    EXPECT_EQ(settings.window, std::chrono::milliseconds(300));
    EXPECT_EQ(ApplyDiscoveryEnvironment("off", settings), "");
    EXPECT_FALSE(settings.enabled);
    // Discovery is off at this point, and a refused value must not turn it on.
    EXPECT_NE(ApplyDiscoveryEnvironment("yes please", settings), "");
    EXPECT_FALSE(settings.enabled);
}

TEST(DiscoverySettings, ASearchReachesTheLanOnlyThroughPatternsThatMatchIt)
{
    const auto reaches = [](const char* prefix) {
        // The predicate stands in for a search pattern. SearchReachesLan gets nothing else, so it
        // has to try the predicate on names of its own.
        return SearchReachesLan([&](const std::string& name) { return name.starts_with(prefix); });
    };
    EXPECT_TRUE(reaches("TCPIP"));
    EXPECT_TRUE(reaches(""));
    EXPECT_FALSE(reaches("GPIB"));
}

TEST(DiscoveredResources, EachHostThenItsConfiguredDevices)
{
    DiscoverySettings settings;
    settings.devices = {{"10.0.0.2", "gpib0,9"}, {"*", "gpib0,5"}};
    const auto names =
        DiscoveredResources(settings, {{"10.0.0.1", 1024, "broadcast"}, {"10.0.0.2", 1024, "broadcast"}});
    // Hosts keep their order, inst0 comes first for each, and devices follow in the order of the
    // settings; the RPC port does not appear in the names.
    EXPECT_EQ(names, (std::vector<std::string>{"TCPIP0::10.0.0.1::inst0::INSTR", "TCPIP0::10.0.0.1::gpib0,5::INSTR",
                                               "TCPIP0::10.0.0.2::inst0::INSTR", "TCPIP0::10.0.0.2::gpib0,9::INSTR",
                                               "TCPIP0::10.0.0.2::gpib0,5::INSTR"}));
}

}  // namespace
}  // namespace visasim::lan
