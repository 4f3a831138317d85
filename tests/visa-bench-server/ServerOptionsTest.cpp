/*
 * Checks two steps of the server's start-up through tables: turning the command line into options,
 * and deciding which client addresses may connect. An option row gives either the values expected
 * after parsing or the exact error text. An allow-list row is parsed into networks, built into a
 * list for one listening address and asked about one client. The listening address matters because
 * it picks the default when no network is named.
 */
#include "ServerOptions.h"

#include <gtest/gtest.h>

namespace benchserver {
namespace {

// A non-empty error marks a command line that must be refused. The other expected fields are then
// never compared, so those rows leave them blank.
struct OptionCase {
    std::vector<std::string> args;
    std::string bench, listen;
    unsigned short port;
    bool help;
    std::string error;  // empty: accepted
};

class ServerOptionsTest : public ::testing::TestWithParam<OptionCase> {};

TEST_P(ServerOptionsTest, ParsesOrSaysWhy)
{
    const OptionCase& c = GetParam();
    const ParsedOptions parsed = ParseServerOptions(c.args);
    if (!c.error.empty()) {
        EXPECT_FALSE(parsed.options);
        // The whole text is compared, so a change of wording in the parser needs the same change
        // in the table.
        EXPECT_EQ(parsed.error, c.error);
        return;
    }
    ASSERT_TRUE(parsed.options) << parsed.error;
    EXPECT_EQ(parsed.options->benchFile, c.bench);
    EXPECT_EQ(parsed.options->listen, c.listen);
    EXPECT_EQ(parsed.options->socketPort, c.port);
    EXPECT_EQ(parsed.options->help, c.help);
}

// Both spellings, "--bench b.yaml" and "--bench=b.yaml", are covered, and the limits are tried
// from outside: 70000 is over 65535, 2G is over 1024M, and 12 without a unit is under 1K. Port 0
// is valid and differs from the default 5025.
INSTANTIATE_TEST_SUITE_P(
    Table, ServerOptionsTest,
    ::testing::Values(
        OptionCase{{}, "", "127.0.0.1", 5025, false, ""},
        OptionCase{{"--bench", "b.yaml", "--listen", "10.1.2.3", "--socket-port", "6000"},
                   "b.yaml",
                   "10.1.2.3",
                   6000,
                   false,
                   ""},
        OptionCase{{"--bench=b.yaml", "--socket-port=0"}, "b.yaml", "127.0.0.1", 0, false, ""},
        OptionCase{{"--help"}, "", "127.0.0.1", 5025, true, ""},
        OptionCase{{"--bench"}, "", "", 0, false, "option --bench needs a value"},
        OptionCase{{"--listen", "localhost"}, "", "", 0, false, "--listen needs an IPv4 address, not 'localhost'"},
        OptionCase{
            {"--socket-port", "70000"}, "", "", 0, false, "--socket-port needs a port number 0-65535, not '70000'"},
        OptionCase{{"--socket-port", "50x"}, "", "", 0, false, "--socket-port needs a port number 0-65535, not '50x'"},
        OptionCase{{"--allow", "10.0.0.0/24", "--allow=127.0.0.1", "--max-message", "64K", "--max-connections", "8"},
                   "",
                   "127.0.0.1",
                   5025,
                   false,
                   ""},
        OptionCase{{"--allow", "10.0.0.0/33"},
                   "",
                   "",
                   0,
                   false,
                   "--allow needs an IPv4 address with an optional /PREFIX, not '10.0.0.0/33'"},
        OptionCase{{"--max-message", "12"}, "", "", 0, false, "--max-message needs a size from 1K to 1024M, not '12'"},
        OptionCase{{"--max-message=2G"}, "", "", 0, false, "--max-message needs a size from 1K to 1024M, not '2G'"},
        OptionCase{{"--max-connections", "0"}, "", "", 0, false, "--max-connections needs a number 1-10000, not '0'"},
        OptionCase{{"--colour=red"}, "", "", 0, false, "unknown option '--colour'"},
        OptionCase{{"stray"}, "", "", 0, false, "unknown argument 'stray'"}));

// The label becomes part of the test's name, so it must be unique and made of letters and digits.
struct AllowCase {
    const char* label;
    std::string listen;
    std::vector<std::string> allow;
    std::string client;
    bool allowed;
    bool warned;
};

class AllowListTest : public ::testing::TestWithParam<AllowCase> {};

// Turns a dotted address into a number through the parser for networks, where a plain address is
// accepted too. The text must be valid, as the result is used without a check.
std::uint32_t HostOrder(const std::string& dotted)
{
    return ParseNetwork(dotted)->address;
}

TEST_P(AllowListTest, TakesTheNamedNetworksOrTheDefault)
{
    const AllowCase& c = GetParam();
    std::vector<Network> networks;
    for (const auto& text : c.allow)
        networks.push_back(*ParseNetwork(text));
    std::string warning;
    // The warning is filled by this call, so it is looked at afterwards; it is expected when a
    // wide listening address comes with no list.
    const AllowList list = AllowList::ForListening(HostOrder(c.listen), networks, warning);
    EXPECT_EQ(list.Allows(HostOrder(c.client)), c.allowed);
    EXPECT_EQ(!warning.empty(), c.warned) << warning;
}

INSTANTIATE_TEST_SUITE_P(
    Table, AllowListTest,
    ::testing::Values(AllowCase{"LoopbackByDefault", "127.0.0.1", {}, "127.0.0.5", true, false},
                      AllowCase{"OthersNotOnLoopback", "127.0.0.1", {}, "192.168.1.9", false, false},
                      AllowCase{"WiderWithoutListWarns", "0.0.0.0", {}, "192.168.1.9", true, true},
                      AllowCase{"InsideThePrefix", "0.0.0.0", {"192.168.1.0/24"}, "192.168.1.200", true, false},
                      AllowCase{"OutsideThePrefix", "0.0.0.0", {"192.168.1.0/24"}, "192.168.2.1", false, false},
                      AllowCase{"OneHost", "10.0.0.1", {"10.0.0.7", "10.0.1.0/30"}, "10.0.0.7", true, false},
                      AllowCase{"LoopbackNotImpliedByAList", "127.0.0.1", {"10.0.0.7"}, "127.0.0.1", false, false},
                      AllowCase{"PrefixZeroIsEveryone", "0.0.0.0", {"0.0.0.0/0"}, "8.8.8.8", true, false}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace benchserver
