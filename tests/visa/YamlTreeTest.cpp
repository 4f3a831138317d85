// The bench reader's YAML tree: values, lists and maps with their lines,
// nulls as YAML reads them, aliases, and the faults it refuses.
#include <gtest/gtest.h>

#include <string>

#include "YamlTree.h"

namespace {

using visasim::LoadYaml;
using visasim::YamlError;
using visasim::YamlNode;

TEST(YamlTree, HoldsMapsListsAndValuesWithTheirLines)
{
    // The second argument is the deepest nesting allowed. Mark().line counts from 0, unlike
    // YamlError::Line, which counts from 1.
    const YamlNode root = LoadYaml("a: 1\nlist:\n  - x\n  - {k: 'v'}\nflow: [1, 2]\n", 10);
    ASSERT_TRUE(root.IsMap());
    EXPECT_EQ(root.size(), 3u);
    EXPECT_EQ(root["a"].Scalar(), "1");
    EXPECT_EQ(root["a"].Mark().line, 0);
    ASSERT_TRUE(root["list"].IsSequence());
    EXPECT_EQ(root["list"].Mark().line, 2);
    EXPECT_EQ(root["list"][0].Scalar(), "x");
    EXPECT_EQ(root["list"][1]["k"].Scalar(), "v");
    EXPECT_EQ(root["list"][1].Mark().line, 3);
    EXPECT_EQ(root["flow"].size(), 2u);
    // A missing key, or an index past the end, gives a node that tests false instead of an
    // exception.
    EXPECT_FALSE(root["missing"]);
    EXPECT_FALSE(root["list"][2]);
    // Entries in the order written, keys and values apart.
    std::string keys;
    for (const auto& entry : root)
        keys += entry.first.as<std::string>() + ";";
    EXPECT_EQ(keys, "a;list;flow;");
}

struct NullCase {
    const char* yaml;
    bool null;
};

class YamlNulls : public testing::TestWithParam<NullCase> {};

// Plain ~, null and nothing are null; the same written in quotes is text.
TEST_P(YamlNulls, AreThePlainNullWords)
{
    const YamlNode root = LoadYaml(std::string("v: ") + GetParam().yaml + "\n", 10);
    EXPECT_EQ(root["v"].IsNull(), GetParam().null) << GetParam().yaml;
    // Null and scalar exclude each other, so code that wants text can test IsScalar alone.
    EXPECT_EQ(root["v"].IsScalar(), !GetParam().null) << GetParam().yaml;
}

INSTANTIATE_TEST_SUITE_P(Table, YamlNulls,
                         testing::Values(NullCase{"", true}, NullCase{"~", true}, NullCase{"null", true},
                                         NullCase{"NULL", true}, NullCase{"'null'", false}, NullCase{"\"~\"", false},
                                         NullCase{"nil", false}, NullCase{"0", false}));

TEST(YamlTree, AliasesShareTheirAnchorsNode)
{
    // Scalars and lists can both be anchored; an alias is then read like the node it names.
    const YamlNode root = LoadYaml("a: &x [1, 2]\nb: *x\nc: &s text\nd: *s\n", 10);
    EXPECT_EQ(root["b"].size(), 2u);
    EXPECT_EQ(root["b"][1].Scalar(), "2");
    EXPECT_EQ(root["d"].Scalar(), "text");
    // Doubling a list twenty times costs twenty nodes, not a million.
    std::string yaml = "l0: &a0 [x, x]\n";
    // Each list holds the one before it twice, so l20 written out in full would be 2^21 =
    // 2,097,152 values. It loads under a limit of 10 although it is twenty lists deep, so nesting
    // reached through aliases does not count.
    for (int i = 1; i <= 20; ++i)
        yaml += "l" + std::to_string(i) + ": &a" + std::to_string(i) + " [*a" + std::to_string(i - 1) + ", *a" +
                std::to_string(i - 1) + "]\n";
    EXPECT_EQ(LoadYaml(yaml, 10)["l20"].size(), 2u);
}

struct BadYaml {
    const char* name;
    std::string yaml;
    // Counted from 1, as a person reading the file would.
    int line;
    // Only a part of the message, so the words around it may change.
    const char* what;
};

class YamlFaults : public testing::TestWithParam<BadYaml> {};

TEST_P(YamlFaults, NameTheirLine)
{
    try {
        // Loading must throw; if it returns, the next line fails the test and shows the text that
        // was accepted.
        LoadYaml(GetParam().yaml, 5);
        FAIL() << "accepted: " << GetParam().yaml;
    } catch (const YamlError& e) {
        EXPECT_EQ(e.Line(), GetParam().line) << e.what();
        EXPECT_NE(std::string(e.what()).find(GetParam().what), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, YamlFaults,
    testing::Values(BadYaml{"unclosed_list", "a: [\n", 2, "did not find expected node content"},
                    BadYaml{"value_after_value", "a: b: c\n", 1, "mapping values are not allowed"},
                    BadYaml{"tab_indent", "a:\n\tb: 1\n", 2, "cannot start any token"},
                    BadYaml{"unknown_alias", "a: 1\nb: *nowhere\n", 2, "the alias '*nowhere' names no anchor"},
                    BadYaml{"self_alias", "a: &s [*s]\n", 1, "names no anchor"},
                    BadYaml{"too_deep", "a:\n  b: [[[[[1]]]]]\n", 2, "the nesting is deeper than 5 levels"}),
    [](const testing::TestParamInfo<BadYaml>& i) { return std::string(i.param.name); });

// Empty text is no fault: the caller gets a null node and has to test for it.
TEST(YamlTree, EmptyTextIsANullDocument)
{
    EXPECT_TRUE(LoadYaml("", 5).IsNull());
    EXPECT_TRUE(LoadYaml("# only a comment\n", 5).IsNull());
    // Later documents are dropped without an error.
    EXPECT_EQ(LoadYaml("a: 1\n---\nb: 2\n", 5)["a"].Scalar(), "1");  // the first document
}

TEST(YamlTree, NumbersAsYamlWritesThem)
{
    // Only decimal forms and the YAML infinity convert to double. The hexadecimal 0x10, a word and
    // a list each throw YamlConversionError, so a wrong value never turns quietly into 0.
    const YamlNode root = LoadYaml("a: 0.25\nb: 1e3\nc: 0x10\nd: fast\ne: [1]\nf: -.inf\n", 5);
    EXPECT_DOUBLE_EQ(root["a"].as<double>(), 0.25);
    EXPECT_DOUBLE_EQ(root["b"].as<double>(), 1000.0);
    EXPECT_THROW(root["c"].as<double>(), visasim::YamlConversionError);
    EXPECT_THROW(root["d"].as<double>(), visasim::YamlConversionError);
    EXPECT_THROW(root["e"].as<double>(), visasim::YamlConversionError);
    EXPECT_LT(root["f"].as<double>(), -1e300);
}

}  // namespace
