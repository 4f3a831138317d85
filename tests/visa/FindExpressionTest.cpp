#include "names/FindExpression.h"

#include <gtest/gtest.h>

#include <string>

namespace visasim {
namespace {

struct MatchCase {
    const char* expression;
    const char* name;
    bool matches;
};

class FindExpressionMatch : public testing::TestWithParam<MatchCase> {};

TEST_P(FindExpressionMatch, MatchesWholeNameIgnoringCase)
{
    const MatchCase& c = GetParam();
    const auto expr = FindExpression::Compile(c.expression);
    ASSERT_TRUE(expr) << c.expression;
    EXPECT_EQ(expr->Matches(c.name), c.matches) << c.expression << " against " << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, FindExpressionMatch,
    testing::Values(
        MatchCase{"?*INSTR", "GPIB-VXI0::72::INSTR", true}, MatchCase{"?*INSTR", "GPIB0::9::INSTR", true},
        MatchCase{"?*::INSTR", "VXI0::16::INSTR", true}, MatchCase{"?*instr", "GPIB0::9::INSTR", true},
        MatchCase{"?*INSTR", "INSTR", true},  // '*' makes the '?' optional
        MatchCase{"?*INSTR", "GPIB0::INTFC", false}, MatchCase{"GPIB?*", "GPIB-VXI0::72::INSTR", true},
        MatchCase{"GPIB[0-9]::?*", "GPIB0::9::INSTR", true}, MatchCase{"GPIB[0-9]::?*", "GPIB-VXI0::72::INSTR", false},
        MatchCase{"GPIB[^-]?*", "GPIB-VXI0::72::INSTR", false}, MatchCase{"GPIB[^-]?*", "GPIB0::9::INSTR", true},
        MatchCase{"VXI?*|GPIB-VXI?*", "VXI0::16::INSTR", true},
        MatchCase{"VXI?*|GPIB-VXI?*", "GPIB-VXI0::72::INSTR", true},
        MatchCase{"VXI?*|GPIB-VXI?*", "GPIB0::9::INSTR", false},
        MatchCase{"GPIB0::(9|22)::INSTR", "GPIB0::22::INSTR", true},
        MatchCase{"GPIB0::(9|22)::INSTR", "GPIB0::2::INSTR", false},
        MatchCase{"GPIB0::[0-9]+::INSTR", "GPIB0::22::INSTR", true},
        MatchCase{"GPIB0::[0-9]+::INSTR", "GPIB0::::INSTR", false},
        MatchCase{"GPIB0::[0-9]*::INSTR", "GPIB0::::INSTR", true},
        MatchCase{"GPIB0::9::INSTR", "GPIB0::9::INSTR", true},
        MatchCase{"GPIB0::9", "GPIB0::9::INSTR", false},  // the whole name
        MatchCase{"GPIB0::9::INSTR", "GPIB0::9", false}, MatchCase{"GPIB\\-VXI?*", "GPIB-VXI0::72::INSTR", true},
        MatchCase{"a\\*", "a*", true}, MatchCase{"a\\*", "aa", false}, MatchCase{"(ab)+", "ababab", true},
        MatchCase{"(ab)+", "aba", false}, MatchCase{"(a*)*b", "aaab", true}, MatchCase{"[a-c]", "B", true}));

class FindExpressionInvalid : public testing::TestWithParam<const char*> {};

TEST_P(FindExpressionInvalid, IsRejected)
{
    EXPECT_FALSE(FindExpression::Compile(GetParam())) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Table, FindExpressionInvalid,
                         testing::Values("", "*", "+INSTR", "a|", "|a", "a||b", "(", "(a", "a)", "()", "[", "[]", "[^]",
                                         "[z-a]", "a\\", "?*INSTR{VI_ATTR_MANF_ID==0xFFF}", "]"));

TEST(FindExpressionLimits, DeepNestingAndLongNamesStayBounded)
{
    EXPECT_FALSE(FindExpression::Compile(std::string(1000, '(') + "a" + std::string(1000, ')')));
    const auto expr = FindExpression::Compile("(a*)*(a*)*(a*)*b");
    ASSERT_TRUE(expr);
    EXPECT_FALSE(expr->Matches(std::string(20000, 'a')));  // no exponential backtracking
}

}  // namespace
}  // namespace visasim
