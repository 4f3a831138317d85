#include "ServerOptions.h"

#include <gtest/gtest.h>

namespace benchserver {
namespace {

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
        EXPECT_EQ(parsed.error, c.error);
        return;
    }
    ASSERT_TRUE(parsed.options) << parsed.error;
    EXPECT_EQ(parsed.options->benchFile, c.bench);
    EXPECT_EQ(parsed.options->listen, c.listen);
    EXPECT_EQ(parsed.options->socketPort, c.port);
    EXPECT_EQ(parsed.options->help, c.help);
}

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
        OptionCase{{"--colour=red"}, "", "", 0, false, "unknown option '--colour'"},
        OptionCase{{"stray"}, "", "", 0, false, "unknown argument 'stray'"}));

}  // namespace
}  // namespace benchserver
