#include "sim/BenchParser.h"
#include "visa/visa.h"

#include <gtest/gtest.h>

#include <functional>

namespace visasim {
namespace {

struct GoodCase {
    const char* name;
    const char* yaml;
    std::function<void(const Bench&)> check;
};

const BenchResource& First(const Bench& b)
{
    return b.resources.at(0);
}

class BenchGoodFile : public testing::TestWithParam<GoodCase> {};

TEST_P(BenchGoodFile, Parses)
{
    const GoodCase& c = GetParam();
    Bench bench;
    try {
        bench = ParseBench(c.yaml);
    } catch (const BenchError& e) {
        FAIL() << "line " << e.Line() << ": " << e.what();
    }
    c.check(bench);
}

#define R7316_YAML "resources:\n  - resource: GPIB-VXI0::72::INSTR\n    type: r7316\n"

INSTANTIATE_TEST_SUITE_P(
    Table, BenchGoodFile,
    testing::Values(
        GoodCase{"defaults", R7316_YAML,
                 [](const Bench& b) {
                     EXPECT_EQ(b.tmoScale, 1.0);
                     const auto& r = First(b);
                     EXPECT_EQ(r.kind, DeviceKind::R7316);
                     EXPECT_EQ(r.slot, -1);
                     EXPECT_EQ(r.la, 72);
                     EXPECT_EQ(r.manfId, 0xFFF);
                     EXPECT_EQ(r.modelCode, 0x228);
                     EXPECT_EQ(r.cardNumber, 1);  // 72 % 8 + 1
                     EXPECT_EQ(r.idn, "CORVANTA,R7316A,0,A.08.00");
                     EXPECT_EQ(r.macroEn, 0u);
                 }},
        GoodCase{"identity",
                 "tmo_scale: 0.01\nresources:\n  - resource: vxi0::16\n    type: r7316\n"
                 "    slot: 5\n    la: 20\n    manf_id: 0xABC\n    model_code: 0x1228\n"
                 "    idn: \"X,Y\"\n    macro_en: 1\n",
                 [](const Bench& b) {
                     EXPECT_DOUBLE_EQ(b.tmoScale, 0.01);
                     const auto& r = First(b);
                     EXPECT_EQ(r.name.Canonical(), "VXI0::16::INSTR");
                     EXPECT_EQ(r.slot, 5);
                     EXPECT_EQ(r.la, 20);
                     EXPECT_EQ(r.manfId, 0xABC);
                     EXPECT_EQ(r.modelCode, 0x1228);
                     EXPECT_EQ(r.cardNumber, 1);  // VXI: always 1
                     EXPECT_EQ(r.idn, "X,Y");
                     EXPECT_EQ(r.macroEn, 1u);
                 }},
        GoodCase{"card number from la",
                 "resources:\n  - {resource: GPIB-VXI0::77, type: r7316}\n"
                 "  - {resource: GPIB-VXI0::78, type: r7316, card_number: 12}\n",
                 [](const Bench& b) {
                     EXPECT_EQ(b.resources[0].cardNumber, 6);
                     EXPECT_EQ(b.resources[1].cardNumber, 12);
                 }},
        GoodCase{"switchbox",
                 "resources:\n  - resource: GPIB0::9::INSTR\n    type: switchbox\n"
                 "    cards: {1: \"OTHERCO,DMM100,0,1.0\", 2: r7316, 5: r7316}\n",
                 [](const Bench& b) {
                     const auto& r = First(b);
                     EXPECT_EQ(r.idn, "CORVANTA,SWITCHBOX,0,A.01.00");
                     ASSERT_EQ(r.cards.size(), 3u);
                     EXPECT_FALSE(r.cards.at(1).r7316);
                     EXPECT_EQ(r.cards.at(1).idn, "OTHERCO,DMM100,0,1.0");
                     EXPECT_TRUE(r.cards.at(2).r7316);
                     EXPECT_TRUE(r.cards.at(5).r7316);
                 }},
        GoodCase{"order kept",
                 "resources:\n  - {resource: GPIB0::22, type: instrument}\n"
                 "  - {resource: VXI0::16, type: vxi-device}\n  - {resource: GPIB0::9, type: switchbox}\n",
                 [](const Bench& b) {
                     ASSERT_EQ(b.resources.size(), 3u);
                     EXPECT_EQ(b.resources[0].kind, DeviceKind::Instrument);
                     EXPECT_EQ(b.resources[1].kind, DeviceKind::VxiDevice);
                     EXPECT_EQ(b.resources[1].manfId, 0xF00);
                     EXPECT_EQ(b.resources[2].kind, DeviceKind::Switchbox);
                 }},
        GoodCase{"fail_open", R7316_YAML "    fail_open: true\n",
                 [](const Bench& b) { EXPECT_TRUE(First(b).faults.failOpen); }},
        GoodCase{"timeout_read", R7316_YAML "    timeout_read: 3\n",
                 [](const Bench& b) { EXPECT_EQ(First(b).faults.timeoutRead, 3u); }},
        GoodCase{"timeout_write", R7316_YAML "    timeout_write: 2\n",
                 [](const Bench& b) { EXPECT_EQ(First(b).faults.timeoutWrite, 2u); }},
        GoodCase{"timeout_on", R7316_YAML "    timeout_on: \"ROUT:CLOS\"\n",
                 [](const Bench& b) { EXPECT_EQ(First(b).faults.timeoutOn, "ROUT:CLOS"); }},
        GoodCase{"errors", R7316_YAML "    errors: [[-221, \"Settings conflict\"], [-100, \"Command error\"]]\n",
                 [](const Bench& b) {
                     const std::vector<QueuedError> want{{-221, "Settings conflict"}, {-100, "Command error"}};
                     EXPECT_EQ(First(b).faults.errors, want);
                 }},
        GoodCase{"error_on",
                 R7316_YAML "    error_on: {prefix: \"ROUT:CLOS\", code: -224, message: \"Illegal parameter value\"}\n",
                 [](const Bench& b) {
                     ASSERT_TRUE(First(b).faults.errorOn);
                     EXPECT_EQ(First(b).faults.errorOn->prefix, "ROUT:CLOS");
                     EXPECT_EQ(First(b).faults.errorOn->error, (QueuedError{-224, "Illegal parameter value"}));
                 }},
        GoodCase{"garble", R7316_YAML "    garble: \"SYST:CTYP?\"\n",
                 [](const Bench& b) { EXPECT_EQ(First(b).faults.garble, "SYST:CTYP?"); }},
        GoodCase{"garble all", R7316_YAML "    garble: \"*\"\n",
                 [](const Bench& b) { EXPECT_EQ(First(b).faults.garble, "*"); }},
        GoodCase{"none", R7316_YAML "    none: true\n", [](const Bench& b) { EXPECT_TRUE(First(b).faults.none); }},
        GoodCase{"never_none", "resources:\n  - {resource: GPIB0::9, type: switchbox, never_none: true}\n",
                 [](const Bench& b) { EXPECT_TRUE(First(b).faults.neverNone); }},
        GoodCase{"no_term", R7316_YAML "    no_term: true\n",
                 [](const Bench& b) { EXPECT_TRUE(First(b).faults.noTerm); }},
        GoodCase{"reply_pad", R7316_YAML "    reply_pad: 200\n",
                 [](const Bench& b) { EXPECT_EQ(First(b).faults.replyPad, 200u); }},
        GoodCase{
            "attr_fail", R7316_YAML "    attr_fail: [0x3FFF00D9, 0x3FFF00DF]\n",
            [](const Bench& b) {
                EXPECT_EQ(First(b).faults.attrFail, (std::vector<std::uint32_t>{VI_ATTR_MANF_ID, VI_ATTR_MODEL_CODE}));
            }},
        GoodCase{"macro_status", R7316_YAML "    macro_status: -1073807339\n",
                 [](const Bench& b) { EXPECT_EQ(First(b).faults.macroStatus, VI_ERROR_TMO); }},
        GoodCase{"stuck and closed", R7316_YAML "    stuck: [103, 110]\n    closed: [110, 163]\n",
                 [](const Bench& b) {
                     EXPECT_EQ(First(b).faults.stuck.channels, (std::vector<int>{103, 110}));
                     EXPECT_EQ(First(b).closed.channels, (std::vector<int>{110, 163}));
                 }},
        GoodCase{"stuck before the card number it names",
                 "resources:\n  - {resource: VXI0::8, type: r7316, stuck: [1205], card_number: 12}\n",
                 [](const Bench& b) { EXPECT_EQ(First(b).faults.stuck.channels, (std::vector<int>{1205})); }},
        GoodCase{"aliases repeat what their anchor holds",
                 "resources:\n  - {resource: GPIB0::9, type: switchbox, cards: &two {2: r7316}}\n"
                 "  - {resource: GPIB0::10, type: switchbox, cards: *two}\n",
                 [](const Bench& b) {
                     ASSERT_EQ(b.resources.size(), 2u);
                     EXPECT_TRUE(b.resources[1].cards.at(2).r7316);
                 }},
        GoodCase{"only the first document", "resources: []\n---\nresources: [\n",
                 [](const Bench& b) { EXPECT_TRUE(b.resources.empty()); }},
        GoodCase{"stuck on a switchbox card",
                 "resources:\n  - {resource: GPIB0::9, type: switchbox, cards: {2: r7316}, "
                 "stuck: [207]}\n",
                 [](const Bench& b) { EXPECT_EQ(First(b).faults.stuck.channels, (std::vector<int>{207})); }}),
    [](const testing::TestParamInfo<GoodCase>& info) {
        std::string name = info.param.name;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

// Seven levels of ten aliases each, every level naming the one before.
std::string AliasBomb()
{
    std::string text = "resources:\n  - {resource: GPIB0::9, type: switchbox, l0: &l0 [0, 0, 0, 0, 0, 0, 0, 0, 0, 0]";
    for (int level = 1; level < 7; ++level) {
        const std::string before = "*l" + std::to_string(level - 1);
        text += ", l" + std::to_string(level) + ": &l" + std::to_string(level) + " [" + before;
        for (int i = 1; i < 10; ++i)
            text += ", " + before;
        text += "]";
    }
    return text + "}\n";
}

struct BadCase {
    std::string yaml;
    int line;
    const char* what;  // a part of the message
};

class BenchBadFile : public testing::TestWithParam<BadCase> {};

TEST_P(BenchBadFile, NamesTheLineAndTheFault)
{
    const BadCase& c = GetParam();
    try {
        ParseBench(c.yaml);
        FAIL() << "accepted:\n" << c.yaml;
    } catch (const BenchError& e) {
        EXPECT_EQ(e.Line(), c.line) << e.what();
        EXPECT_NE(std::string(e.what()).find(c.what), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, BenchBadFile,
    testing::Values(
        BadCase{"resources: [\n", 2, "end of sequence"}, BadCase{"", 0, "map"}, BadCase{"- a\n- b\n", 1, "map"},
        BadCase{"tmo_scale: 1\n", 1, "no 'resources'"}, BadCase{"tmo: 1\nresources: []\n", 1, "unknown key 'tmo'"},
        BadCase{"tmo_scale: fast\nresources: []\n", 1, "'tmo_scale' must be a number"},
        BadCase{"tmo_scale: -1\nresources: []\n", 1, "'tmo_scale' must lie"},
        BadCase{"resources: {a: 1}\n", 1, "must be a list"},
        BadCase{"resources:\n  - type: r7316\n", 2, "lacks its 'resource'"},
        BadCase{"resources:\n  - resource: GPIB0::9\n", 2, "lacks its 'type'"},
        BadCase{"resources:\n  - resource: GPIB0::99\n    type: switchbox\n", 2, "'GPIB0::99' is no"},
        BadCase{"resources:\n  - resource: GPIB0::9\n    type: scope\n", 3, "unknown type 'scope'"},
        BadCase{"resources:\n  - resource: GPIB0::9\n    type: r7316\n", 3, "over VXI or GPIB-VXI"},
        BadCase{"resources:\n  - resource: VXI0::9\n    type: switchbox\n", 3, "over GPIB"},
        BadCase{R7316_YAML "    colour: red\n", 4, "unknown key 'colour'"},
        BadCase{R7316_YAML "    slot: five\n", 4, "'slot' must be an integer, not 'five'"},
        BadCase{R7316_YAML "    slot: 300\n", 4, "'slot' must lie between -1 and 255"},
        BadCase{R7316_YAML "    manf_id: 0x10000\n", 4, "'manf_id' must lie"},
        BadCase{R7316_YAML "    card_number: 0\n", 4, "'card_number' must lie between 1 and 99"},
        BadCase{R7316_YAML "    cards: {1: r7316}\n", 4, "'cards' does not apply to a r7316"},
        BadCase{R7316_YAML "    fail_open: yes please\n", 4, "true or false"},
        BadCase{R7316_YAML "    timeout_read: 0\n", 4, "'timeout_read' must lie between 1"},
        BadCase{R7316_YAML "    errors: [-221, \"Settings conflict\"]\n", 4, "[code, \"message\"]"},
        BadCase{R7316_YAML "    error_on: {prefix: \"ROUT\"}\n", 4, "'error_on' must be"},
        BadCase{R7316_YAML "    attr_fail: 0x3FFF00D9\n", 4, "list of attribute ids"},
        BadCase{R7316_YAML "    stuck: 103\n", 4, "'stuck' must be a list of channel numbers"},
        BadCase{R7316_YAML "    stuck: [203]\n", 4, "'stuck' names channel 203, which is no relay"},
        BadCase{R7316_YAML "    closed: [164]\n", 4, "'closed' names channel 164, which is no relay"},
        BadCase{R7316_YAML "    closed: [a]\n", 4, "'closed' must be an integer, not 'a'"},
        BadCase{"resources:\n  - resource: GPIB0::9\n    type: switchbox\n    cards: {1: \"X,Y\"}\n"
                "    stuck: [101]\n",
                5, "'stuck' names channel 101"},
        BadCase{"resources:\n  - resource: GPIB0::9\n    type: switchbox\n    closed: [101]\n", 4,
                "'closed' does not apply to a switchbox"},
        BadCase{"resources:\n  - resource: GPIB0::9\n    type: switchbox\n    cards: {100: r7316}\n", 4,
                "'card number' must lie"},
        BadCase{"resources: []\nresources: []\n", 2, "the key 'resources' is given twice (first on line 1)"},
        BadCase{R7316_YAML "    slot: 5\n    slot: 6\n", 5, "the key 'slot' is given twice (first on line 4)"},
        BadCase{"resources:\n  - resource: GPIB0::9\n    type: switchbox\n    cards:\n      1: r7316\n"
                "      1: \"X,Y\"\n",
                6, "the key '1' is given twice (first on line 5)"},
        BadCase{"resources: " + std::string(600, '[') + std::string(600, ']') + "\n", 1, "the nesting is deeper than"},
        BadCase{"resources:\n  - {resource: GPIB0::9, type: switchbox}\n  - {resource: gpib0::9::instr, "
                "type: instrument}\n",
                3, "listed twice"},
        // A key that is a list or null is refused like any bad key.
        BadCase{"? [a]\n: 1\nresources: []\n", 1, "'key' must be a single value"},
        BadCase{"resources:\n  - {resource: GPIB0::9, type: switchbox, ~: 1}\n", 2, "'key' must be a single value"},
        BadCase{"resources: [*card]\n", 1, "the referenced anchor is not defined"},
        // Aliases of aliases that would repeat a few lines into millions.
        BadCase{AliasBomb(), 2, "the aliases repeat more than"},
        BadCase{"resources:\n  - {resource: GPIB0::9, type: switchbox, idn: \"\xff\"}\n", 2, "UTF-8"},
        BadCase{"resources: []\n]\n", 2, ""}));

TEST(BenchErrorMessage, NamesFileLineAndFault)
{
    EXPECT_EQ(BenchErrorMessage("benches/x.yaml", BenchError(4, "unknown key 'colour'")),
              "libvisa: bad bench file benches/x.yaml, line 4: unknown key 'colour'");
    EXPECT_EQ(BenchErrorMessage("nowhere.yaml", BenchError(0, "the file cannot be read")),
              "libvisa: bad bench file nowhere.yaml: the file cannot be read");
    // The file's own bytes, quoted in the fault, never reach a terminal raw.
    EXPECT_EQ(BenchErrorMessage("a\x1b[2J.yaml", BenchError(2, "unknown key '\x1b]0;\\x\x07'")),
              "libvisa: bad bench file a\\x1b[2J.yaml, line 2: unknown key '\\x1b]0;\\\\x\\x07'");
}

TEST(DefaultBench, HoldsOneR7316OverGpibVxiInSlot5)
{
    const Bench bench = DefaultBench();
    ASSERT_EQ(bench.resources.size(), 1u);
    const auto& r = bench.resources[0];
    EXPECT_EQ(r.name.Canonical(), "GPIB-VXI0::72::INSTR");
    EXPECT_EQ(r.kind, DeviceKind::R7316);
    EXPECT_EQ(r.slot, 5);
    EXPECT_EQ(r.cardNumber, 1);
}

}  // namespace
}  // namespace visasim
