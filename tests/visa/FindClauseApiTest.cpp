// Find expressions with attribute clauses, over the client bench.
#include "VisaApiFixture.h"

#include <vector>

namespace {

// One row is one viFindRsrc call: the expression, the status it must return and, on success, every
// name in the order found. Rows that expect an error leave names empty, because the test returns
// before comparing them.
struct ClauseCase {
    const char* expression;
    ViStatus status;
    std::vector<std::string> names;
};

// GoogleTest finds this overload through argument-dependent lookup and uses it to describe a
// failing row; otherwise the struct would be dumped as raw bytes.
void PrintTo(const ClauseCase& c, std::ostream* out)
{
    *out << c.expression;
}

class FindWithClause : public VisaApiTest, public testing::WithParamInterface<ClauseCase> {};

TEST_P(FindWithClause, KeepsTheResourcesWhoseAttributesMatch)
{
    const ClauseCase& c = GetParam();
    ViFindList list = VI_NULL;
    ViUInt32 count = 0;
    char desc[VI_FIND_BUFLEN] = "";
    ASSERT_EQ(viFindRsrc(m_rm, c.expression, &list, &count, desc), c.status);
    if (c.status != VI_SUCCESS)
        return;
    // viFindRsrc already delivers the first match in desc, so the vector starts with it and
    // viFindNext adds the rest until it returns something other than VI_SUCCESS. The comparison is
    // sensitive to order as well as content.
    std::vector<std::string> names{desc};
    while (viFindNext(list, desc) == VI_SUCCESS)
        names.push_back(desc);
    EXPECT_EQ(names, c.names);
    viClose(list);
}

const std::string kGpibVxi = "GPIB-VXI0::72::INSTR";

// A well-formed clause that fits nothing, such as VI_ATTR_VXI_LA==99, gives VI_ERROR_RSRC_NFOUND,
// while an unknown attribute, a number compared with a string or broken syntax gives
// VI_ERROR_INV_EXPR. String operands are patterns too: !="GPIB?*" also removes the GPIB-VXI0 name.
INSTANTIATE_TEST_SUITE_P(
    Table, FindWithClause,
    testing::Values(
        ClauseCase{"?*INSTR{VI_ATTR_VXI_LA==72}", VI_SUCCESS, {kGpibVxi}},
        ClauseCase{"?*{72 == VI_ATTR_VXI_LA}", VI_SUCCESS, {kGpibVxi}},
        ClauseCase{"?*{VI_ATTR_INTF_TYPE==1 && VI_ATTR_GPIB_PRIMARY_ADDR>12}",
                   VI_SUCCESS,
                   {"GPIB0::13::INSTR", "GPIB0::14::INSTR"}},
        ClauseCase{"?*{VI_ATTR_SLOT==3 || VI_ATTR_MANF_ID==0xF00}", VI_SUCCESS, {"VXI0::16::INSTR", "VXI0::24::INSTR"}},
        ClauseCase{"VXI?*{!(VI_ATTR_SLOT>=0)}", VI_SUCCESS, {"VXI0::16::INSTR"}},
        ClauseCase{"?*{VI_ATTR_SLOT>=0}", VI_SUCCESS, {kGpibVxi, "VXI0::24::INSTR"}},
        ClauseCase{"?*{VI_ATTR_RSRC_NAME==\"gpib0::1[23]?*\"}", VI_SUCCESS, {"GPIB0::12::INSTR", "GPIB0::13::INSTR"}},
        ClauseCase{"?*{VI_ATTR_RSRC_NAME!=\"GPIB?*\" && VI_ATTR_RSRC_CLASS==\"INSTR\"}",
                   VI_SUCCESS,
                   {"VXI0::16::INSTR", "VXI0::24::INSTR"}},
        ClauseCase{"?*{VI_ATTR_VXI_LA==99}", VI_ERROR_RSRC_NFOUND, {}},
        ClauseCase{"?*{VI_ATTR_NO_SUCH==1}", VI_ERROR_INV_EXPR, {}},
        ClauseCase{"?*{VI_ATTR_VXI_LA==\"72\"}", VI_ERROR_INV_EXPR, {}},
        ClauseCase{"?*{VI_ATTR_VXI_LA==72", VI_ERROR_INV_EXPR, {}},
        ClauseCase{"?*{VI_ATTR_VXI_LA==72}x", VI_ERROR_INV_EXPR, {}}, ClauseCase{"?*{}", VI_ERROR_INV_EXPR, {}},
        ClauseCase{"?*{VI_ATTR_VXI_LA==72 &&}", VI_ERROR_INV_EXPR, {}},
        ClauseCase{"?*{((((VI_ATTR_VXI_LA==72)}", VI_ERROR_INV_EXPR, {}}));

TEST_F(VisaApiTest, DeepClausesAreRefusedNotRecursedInto)
{
    // Ten thousand nested negations would cost a recursive parser a stack frame or more each. Only
    // the status matters here, so the outputs are null.
    const std::string deep = "?*{" + std::string(10000, '!') + "VI_ATTR_VXI_LA==72}";
    EXPECT_EQ(viFindRsrc(m_rm, deep.c_str(), nullptr, nullptr, nullptr), VI_ERROR_INV_EXPR);
}

}  // namespace
