// One table of command lines: which options are on, and the arguments of
// /l and /a as the program reads them.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "discovery/CommandLine.h"

namespace {

struct Case {
    const char* name;
    std::string cmd;
    bool d, n, r;
    std::optional<std::string> l;
    std::optional<std::string> a;
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << '"' << c.cmd << '"';
}

class CommandLineTest : public ::testing::TestWithParam<Case> {};

TEST_P(CommandLineTest, RecognisesOptionsAtWordStarts)
{
    const Case& c = GetParam();
    EXPECT_EQ(HasOption(c.cmd, 'd'), c.d);
    EXPECT_EQ(HasOption(c.cmd, 'n'), c.n);
    EXPECT_EQ(HasOption(c.cmd, 'r'), c.r);
    EXPECT_EQ(OptionArgument(c.cmd, 'l'), c.l);
    EXPECT_EQ(OptionArgument(c.cmd, 'a'), c.a);
    // An option with an argument is also "present".
    EXPECT_EQ(HasOption(c.cmd, 'l'), c.l.has_value());
    EXPECT_EQ(HasOption(c.cmd, 'a'), c.a.has_value());
}

const std::string kLong = std::string(5000, 'x');

INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineTest,
    ::testing::Values(
        Case{"Empty", "", false, false, false, std::nullopt, std::nullopt},
        Case{"Debug", "/d", true, false, false, std::nullopt, std::nullopt},
        Case{"HyphenUpperCase", "-D -N -R", true, true, true, std::nullopt, std::nullopt},
        Case{"LabelKeepsCase", "-L Panel.LBL", false, false, false, "Panel.LBL", std::nullopt},
        Case{"LabelNothingAfter", "/l", false, false, false, "", std::nullopt},
        Case{"LabelOnlyBlanks", "/l    ", false, false, false, "", std::nullopt},
        Case{"LabelBlanksSkipped", "/l    a.lbl /d", true, false, false, "a.lbl", std::nullopt},
        Case{"LabelGlued", "/lpanel.lbl", false, false, false, "panel.lbl", std::nullopt},
        Case{"SlashFirstEarlierSlash", "/l a.lbl -l b.lbl", false, false, false, "a.lbl", std::nullopt},
        Case{"SlashFirstEvenWhenLater", "-l b.lbl /l a.lbl", false, false, false, "a.lbl", std::nullopt},
        Case{"FirstSlashOccurrence", "/l a.lbl /l b.lbl", false, false, false, "a.lbl", std::nullopt},
        Case{"HyphenWhenNoSlash", "-l b.lbl -l c.lbl", false, false, false, "b.lbl", std::nullopt},
        // Paths: slashes and hyphens inside a word switch nothing on.
        Case{"PathInsideWord", "/l /home/me/rack.lbl", false, false, false, "/home/me/rack.lbl", std::nullopt},
        Case{"FolderNames", "/l data/new/dev-a/x.lbl", false, false, false, "data/new/dev-a/x.lbl", std::nullopt},
        Case{"WordStartingWithOption", "/l /rack.lbl", false, false, true, "/rack.lbl", std::nullopt},
        Case{"TabIsNotABlank", "x\t/d", false, false, false, std::nullopt, std::nullopt},
        Case{"ResourceKeepsCase", "/a gpib0::9::3::instr /r", false, false, true, std::nullopt, "gpib0::9::3::instr"},
        Case{"ResourceEmpty", "/a", false, false, false, std::nullopt, ""},
        Case{"ResourceHyphen", "-A GPIB-VXI0::24::INSTR", false, false, false, std::nullopt, "GPIB-VXI0::24::INSTR"},
        Case{"UnknownOptionIgnored", "/z /x -q", false, false, false, std::nullopt, std::nullopt},
        Case{"OptionAtEndAlone", "foo /", false, false, false, std::nullopt, std::nullopt},
        Case{"OverLong", "/l " + kLong + " /n", false, true, false, kLong, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
