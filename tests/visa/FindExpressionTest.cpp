/*
 * Checks how resource-name patterns compile and match. FindExpression::Compile yields a result
 * that tests false for a malformed pattern, and otherwise an object whose Matches compares a
 * complete name without regard to case. One table pairs valid patterns with names and expected
 * answers, and a second lists patterns that must not compile. The last tests cover limits: nesting
 * depth, matching time on long names, and agreement between large and small patterns.
 */
#include "names/FindExpression.h"

#include <gtest/gtest.h>

#include <cstdlib>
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
    // Stops here when the pattern does not compile, because the next line dereferences expr.
    ASSERT_TRUE(expr) << c.expression;
    EXPECT_EQ(expr->Matches(c.name), c.matches) << c.expression << " against " << c.name;
}

// '?' stands for one character and '*' or '+' repeats the item before it. "GPIB[^-]?*" therefore
// refuses "GPIB-VXI0::72::INSTR", whose fifth character is '-', and accepts "GPIB0::9::INSTR",
// where it is '0'. A '|' outside parentheses splits the whole pattern, so "VXI?*|GPIB-VXI?*" is
// two complete alternatives.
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

// The row with braces must fail even though viFindRsrc accepts attribute clauses: Compile takes
// the name pattern alone, so a clause has to be split off before it is called.
INSTANTIATE_TEST_SUITE_P(Table, FindExpressionInvalid,
                         testing::Values("", "*", "+INSTR", "a|", "|a", "a||b", "(", "(a", "a)", "()", "[", "[]", "[^]",
                                         "[z-a]", "a\\", "?*INSTR{VI_ATTR_MANF_ID==0xFFF}", "]"));

TEST(FindExpressionLimits, DeepNestingAndLongNamesStayBounded)
{
    // The thousand parentheses balance around a valid item, so this refusal comes from a limit on
    // nesting and not from the syntax.
    EXPECT_FALSE(FindExpression::Compile(std::string(1000, '(') + "a" + std::string(1000, ')')));
    const auto expr = FindExpression::Compile("(a*)*(a*)*(a*)*b");
    ASSERT_TRUE(expr);
    // The pattern needs a final 'b' that the text lacks. A backtracking matcher would try every
    // way of sharing the 20000 letters among the nested stars before giving up.
    EXPECT_FALSE(expr->Matches(std::string(20000, 'a')));  // no exponential backtracking
}

// An expression too large for the compiled table is matched state by state:
// both ways give the same answers.
TEST(FindExpressionLimits, LargeExpressionsMatchAsSmallOnesDo)
{
    // The loop builds "GPIB0::(1|2|...|40)::INSTR", forty alternatives that accept exactly the
    // addresses 1 to 40.
    std::string many = "GPIB0::(1";
    for (int i = 2; i <= 40; ++i)
        many += "|" + std::to_string(i);
    many += ")::INSTR";
    const auto large = FindExpression::Compile(many);
    const auto small = FindExpression::Compile("GPIB0::[0-9]+::INSTR");
    ASSERT_TRUE(large && small);
    for (const char* name : {"GPIB0::7::INSTR", "gpib0::40::instr", "GPIB0::41::INSTR", "GPIB0::::INSTR"}) {
        const std::string n = name;
        // Skips the seven characters of "GPIB0::" and lets atoi stop at the next colon: 7, 40 and
        // 41 for the first three names, and 0 for the one whose address is empty.
        const int address = std::atoi(n.substr(7).c_str());
        // Address 41 separates the two patterns: the large one must refuse it, while the small one
        // takes any run of digits.
        EXPECT_EQ(large->Matches(n), address >= 1 && address <= 40) << n;
        EXPECT_EQ(small->Matches(n), address > 0) << n;
    }
}

}  // namespace
}  // namespace visasim
