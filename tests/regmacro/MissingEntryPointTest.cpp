// viMacroExt over a VISA library that lacks viCVMacro, viPeek32 and viPoke8.
#include "FakeVisa.h"
#include "MacroList.h"
#include "visa/visa.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using regmacro_test::MakeList;
using regmacro_test::PointerValue;
using regmacro_test::Step;

namespace {

// Distinct from the header's session, so that the log shows which of the two was asked for the
// vendor attribute.
constexpr ViSession kCaller = 7;
constexpr ViSession kHeader = 42;

// At namespace scope because the case table stores its address, which has to stay valid until the
// tests run.
ViUInt32 g_destination = 0;

struct MissingCase {
    const char* name;
    std::vector<Step> steps;
    ViStatus status;
    ViUInt16 marker;  // register 0 afterwards: what ran of the list
};

class MissingEntryPoint : public ::testing::TestWithParam<MissingCase> {
protected:
    void SetUp() override
    {
        fakevisa_reset();
        // Vendor path asked for, but this library has no viCVMacro to take it.
        fakevisa_set_attribute(kCaller, VI_ATTR_CV_MACRO_EN, 1, VI_SUCCESS);
    }
};

// An absent viCVMacro does not fail the call even with the vendor path enabled; the interpreter
// takes the list instead. An absent peek or poke matters just when a record of the list needs it.
TEST_P(MissingEntryPoint, RefusesListsThatNeedIt)
{
    const MissingCase& c = GetParam();
    std::vector<MacroRecord> list = MakeList(kHeader, fakevisa_window(), c.steps);

    EXPECT_EQ(viMacroExt(kCaller, list.data(), static_cast<ViUInt32>(list.size())), c.status);

    // The vendor attribute is asked first even though viCVMacro is absent.
    ASSERT_GE(fakevisa_call_count(), 1u);
    EXPECT_EQ(fakevisa_calls()[0].call, FAKE_GET_ATTRIBUTE);
    EXPECT_EQ(fakevisa_calls()[0].vi, kCaller);
    EXPECT_EQ(fakevisa_calls()[0].arg, VI_ATTR_CV_MACRO_EN);
    EXPECT_EQ(fakevisa_register16(0x00), c.marker);
}

// In Peek32Absent the write comes before the read that cannot be done, yet register 0 stays 0: the
// list is refused before its first record runs, not halfway through. BoundOnesRunOnTheOwnPath ends
// with (0x00FF & 0x000F) | 0x0100 = 0x010F. Opcode 0xFFFF is skipped, so it needs no entry point.
INSTANTIATE_TEST_SUITE_P(
    Lists, MissingEntryPoint,
    ::testing::Values(MissingCase{"BoundOnesRunOnTheOwnPath",
                                  {{MACRO_OP_POKE16, 0x00, 0x00FF}, {MACRO_OP_RMW16, 0x00, 0x000F, 0x0100}},
                                  VI_SUCCESS_SYNC,
                                  0x010F},
                      MissingCase{
                          "Peek32Absent",
                          {{MACRO_OP_POKE16, 0x00, 0x00FF}, {MACRO_OP_PEEK32, 0x04, PointerValue(&g_destination)}},
                          VI_ERROR_NSUP_OPER,
                          0},
                      MissingCase{"Poke8Absent", {{MACRO_OP_POKE8, 0x00, 0x12}}, VI_ERROR_NSUP_OPER, 0},
                      MissingCase{"AbsentButSkippedOpcodeIsFine",
                                  {{0xFFFF, 0x00, 0}, {MACRO_OP_POKE16, 0x00, 0x0042}},
                                  VI_SUCCESS_SYNC,
                                  0x0042}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
