// Which identified resource discovery opens by itself, and when it asks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "discovery/CandidateRule.h"

namespace {

// One call of PickCandidate and the expected pick. The index is compared for Connect alone, so the
// 0 in the NotFound and Ask rows carries no meaning.
struct RuleCase {
    // Becomes part of the GoogleTest name, so it must be unique in the table and hold just
    // letters, digits and underscores.
    const char* name;
    std::vector<std::string> candidates;
    bool noIdent;
    bool highCard;
    CandidatePick::Kind kind;
    std::size_t index;
};

class CandidateRuleTest : public ::testing::TestWithParam<RuleCase> {};

TEST_P(CandidateRuleTest, Picks)
{
    const RuleCase& c = GetParam();
    const CandidatePick pick = PickCandidate(c.candidates, c.noIdent, c.highCard);
    EXPECT_EQ(pick.kind, c.kind);
    if (c.kind == CandidatePick::Connect) {
        EXPECT_EQ(pick.index, c.index);
    }
}

const std::string kVxi = "GPIB-VXI0::72::INSTR";
const std::string kBox = "GPIB0::9::INSTR";

// The pair rows hold the one case of two candidates that connects unasked: a GPIB-VXI and a plain
// GPIB resource. The GPIB-VXI one wins in either order, index 1 for {kBox, kVxi} and 0 for {kVxi,
// kBox}. A high card, skipped identification, a third candidate, or a pair of another kind in the
// table makes it ask.
INSTANTIATE_TEST_SUITE_P(
    Table, CandidateRuleTest,
    ::testing::Values(RuleCase{"None", {}, false, false, CandidatePick::NotFound, 0},
                      RuleCase{"NoneWithNoIdent", {}, true, false, CandidatePick::NotFound, 0},
                      RuleCase{"Single", {kBox}, false, false, CandidatePick::Connect, 0},
                      RuleCase{"SingleWithNoIdentAsks", {kBox}, true, false, CandidatePick::Ask, 0},
                      RuleCase{"PairBoxFirst", {kBox, kVxi}, false, false, CandidatePick::Connect, 1},
                      RuleCase{"PairVxiFirst", {kVxi, kBox}, false, false, CandidatePick::Connect, 0},
                      RuleCase{"PairWithHighCardAsks", {kVxi, kBox}, false, true, CandidatePick::Ask, 0},
                      RuleCase{"PairWithNoIdentAsks", {kVxi, kBox}, true, false, CandidatePick::Ask, 0},
                      RuleCase{"TwoGpibVxi", {kVxi, "GPIB-VXI0::80::INSTR"}, false, false, CandidatePick::Ask, 0},
                      RuleCase{"TwoPlainGpib", {kBox, "GPIB0::10::INSTR"}, false, false, CandidatePick::Ask, 0},
                      RuleCase{"GpibVxiAndVxi", {kVxi, "VXI0::24::INSTR"}, false, false, CandidatePick::Ask, 0},
                      RuleCase{"ThreeAsk", {kVxi, kBox, "VXI0::24::INSTR"}, false, false, CandidatePick::Ask, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
