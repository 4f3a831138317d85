/*
 * Feeds argument lists to ParseCtlArguments and compares the result, either the parsed options or
 * the one-line reason for refusing. The With helper builds an expected value from default options,
 * the table pairs it with arguments, and the test body checks the error first. A row that names an
 * error says nothing about the options that come with it.
 */
#include "ctl/CtlOptions.h"

#include <gtest/gtest.h>

namespace {

struct OptionsCase {
    std::vector<std::string> args;
    std::string error;  // empty: understood
    CtlOptions want{};  // checked when understood
};

class CtlOptionsTable : public testing::TestWithParam<OptionsCase> {};

// Starts from default options, so a row states just what its arguments change, and the comparison
// also catches a field that moved without being asked for. The edit is a plain function pointer: a
// lambda passed here must capture nothing, and null means that the commands are the only
// difference.
CtlOptions With(std::vector<CtlCommand> commands, void (*edit)(CtlOptions&) = nullptr)
{
    CtlOptions o;
    o.commands = std::move(commands);
    if (edit)
        edit(o);
    return o;
}

TEST_P(CtlOptionsTable, ParsesOrRefuses)
{
    const OptionsCase& c = GetParam();
    const CtlParse parse = ParseCtlArguments(c.args);
    EXPECT_EQ(parse.error, c.error);
    if (c.error.empty()) {
        EXPECT_EQ(parse.options, c.want);
    }
}

// The first row splits into two commands because "read" is a command word: close gets 3, Pump and
// 0-7, and read gets none. Channel words stay text here; "0-7" is not expanded.
INSTANTIATE_TEST_SUITE_P(
    Cases, CtlOptionsTable,
    testing::Values(
        // Commands split where a command word stands; options anywhere.
        OptionsCase{
            {"close", "3", "Pump", "0-7", "read"}, "", With({{Verb::Close, {"3", "Pump", "0-7"}}, {Verb::Read, {}}})},
        OptionsCase{{"--verify", "close", "3", "--json", "open", "3"},
                    "",
                    With({{Verb::Close, {"3"}}, {Verb::Open, {"3"}}},
                         [](CtlOptions& o) {
                             o.verify = true;
                             o.json = true;
                         })},
        OptionsCase{{"--resource=GPIB-VXI0::72::INSTR", "--labels", "rack.lbl", "--card", "5", "--timeout", "250",
                     "--reset", "--keep-going", "reset"},
                    "",
                    With({{Verb::Reset, {}}},
                         [](CtlOptions& o) {
                             // Values arrive both after an equals sign and as the next argument.
                             o.resource = "GPIB-VXI0::72::INSTR";
                             o.labels = "rack.lbl";
                             o.card = 5;
                             // The text "250" becomes a number; "2s" is refused further down.
                             o.timeoutMs = 250;
                             o.reset = true;
                             o.keepGoing = true;
                         })},
        OptionsCase{{"--visa", "/opt/x y/libvisa.so", "read"},
                    "",
                    With({{Verb::Read, {}}}, [](CtlOptions& o) { o.visa = "/opt/x y/libvisa.so"; })},
        OptionsCase{{"--visa=./libvisa.so.0", "list"},
                    "",
                    With({{Verb::List, {}}}, [](CtlOptions& o) { o.visa = "./libvisa.so.0"; })},
        // "--" ends the options: a label may then begin with two hyphens.
        OptionsCase{{"close", "--", "--x"}, "", With({{Verb::Close, {"--x"}}})},
        OptionsCase{{"save", "a.setup", "restore", "a.setup"},
                    "",
                    With({{Verb::Save, {"a.setup"}}, {Verb::Restore, {"a.setup"}}})},
        OptionsCase{{"--help"},
                    "",
                    [] {
                        CtlOptions o;
                        // Help stands without a command, while an empty argument list is refused
                        // with "no command given".
                        o.help = true;
                        return o;
                    }()},
        // Refused, with the reason.
        OptionsCase{{}, "no command given"}, OptionsCase{{"3"}, "unknown command \"3\""},
        OptionsCase{{"close"}, "close needs at least one channel"}, OptionsCase{{"save"}, "save needs a file name"},
        OptionsCase{{"save", "a", "b"}, "save takes one file name, not \"b\" as well"},
        OptionsCase{{"reset", "3"}, "reset takes nothing after it, not \"3\""},
        OptionsCase{{"--card", "0", "list"}, "--card needs a number from 1 to 99, not \"0\""},
        OptionsCase{{"--timeout", "2s", "read"}, "--timeout needs milliseconds from 1 to 3600000, not \"2s\""},
        OptionsCase{{"read", "--resource"}, "--resource needs a value"},
        OptionsCase{{"read", "--visa"}, "--visa needs a value"},
        OptionsCase{{"--verify=yes", "read"}, "--verify takes no value"},
        OptionsCase{{"--colour", "read"}, "unknown option \"--colour\""}));

}  // namespace
