// Block moves and the 64-bit register forms on the A16 page of a card.
#include "VisaApiFixture.h"

#include <cstdint>
#include <functional>

namespace {

constexpr const char* kCard = "VXI0::24::INSTR";

class MoveTest : public VisaApiTest {
protected:
    void SetUp() override
    {
        VisaApiTest::SetUp();
        m_vi = Open(kCard);
    }
    void TearDown() override
    {
        const ViUInt16 open[4] = {};
        viMoveOut16(m_vi, VI_A16_SPACE, 0x08, 4, const_cast<ViUInt16*>(open));
        viClose(m_vi);
        VisaApiTest::TearDown();
    }
    ViSession m_vi = VI_NULL;
};

TEST_F(MoveTest, MoveInReadsConsecutiveRegisters)
{
    ViUInt16 regs[3] = {};
    ASSERT_EQ(viMoveIn16(m_vi, VI_A16_SPACE, 0x00, 3, regs), VI_SUCCESS);
    EXPECT_EQ(regs[0], 0xFFFF) << "register-based, A16 only, manufacturer 0xFFF";
    EXPECT_EQ(regs[1], 0x0228);
    EXPECT_EQ(regs[2], 0x000C);
    ViUInt8 bytes[2] = {};
    ASSERT_EQ(viMoveIn8Ex(m_vi, VI_A16_SPACE, 0x02, 2, bytes), VI_SUCCESS);
    EXPECT_EQ(bytes[0], 0x02);
    EXPECT_EQ(bytes[1], 0x28);
    ViUInt32 words[1] = {};
    ASSERT_EQ(viMoveIn32(m_vi, VI_A16_SPACE, 0x00, 1, words), VI_SUCCESS);
    EXPECT_EQ(words[0], 0xFFFF0228u);
}

TEST_F(MoveTest, MoveOutSwitchesTheRelays)
{
    ViUInt16 states[4] = {0x0005, 0, 0, 0x8000};
    ASSERT_EQ(viMoveOut16Ex(m_vi, VI_A16_SPACE, 0x08, 4, states), VI_SUCCESS);
    EXPECT_EQ(Query(m_vi, "ROUT:CLOS? (@100:102,163)"), "1,0,1,1\n");
}

TEST_F(MoveTest, FifoMovesReadOneRegister)
{
    ASSERT_EQ(viSetAttribute(m_vi, VI_ATTR_SRC_INCREMENT, 0), VI_SUCCESS);
    ViUInt16 same[5] = {};
    ASSERT_EQ(viMoveIn16(m_vi, VI_A16_SPACE, 0x02, 5, same), VI_SUCCESS);
    for (ViUInt16 value : same)
        EXPECT_EQ(value, 0x0228);
    EXPECT_EQ(viSetAttribute(m_vi, VI_ATTR_SRC_INCREMENT, 2), VI_ERROR_NSUP_ATTR_STATE);
}

TEST_F(MoveTest, MoveBetweenTheBusAndLocalMemory)
{
    ViUInt16 local[2] = {};
    ASSERT_EQ(viMove(m_vi, VI_A16_SPACE, 0x00, VI_WIDTH_16, VI_LOCAL_SPACE,
                     static_cast<ViBusAddress>(reinterpret_cast<std::uintptr_t>(local)), VI_WIDTH_16, 2),
              VI_SUCCESS);
    EXPECT_EQ(local[1], 0x0228);
    ViUInt16 scratch = 0x1234;
    ASSERT_EQ(viMoveEx(m_vi, VI_LOCAL_SPACE, reinterpret_cast<std::uintptr_t>(&scratch), VI_WIDTH_16, VI_A16_SPACE,
                       0x10, VI_WIDTH_16, 1),
              VI_SUCCESS);
    ViUInt16 back = 0;
    EXPECT_EQ(viIn16Ex(m_vi, VI_A16_SPACE, 0x10, &back), VI_SUCCESS);
    EXPECT_EQ(back, 0x1234);
}

struct MoveCase {
    const char* name;
    std::function<ViStatus(ViSession)> call;
    ViStatus status;
};

void PrintTo(const MoveCase& c, std::ostream* out)
{
    *out << c.name;
}

class MoveCalls : public MoveTest, public testing::WithParamInterface<MoveCase> {};

TEST_P(MoveCalls, ReturnTheStandardStatus)
{
    EXPECT_EQ(GetParam().call(m_vi), GetParam().status);
}

ViUInt16 g_regs[64];
ViUInt64 g_wide[2];

INSTANTIATE_TEST_SUITE_P(
    Table, MoveCalls,
    testing::Values(
        MoveCase{"sixty_four_bit_data", [](ViSession vi) { return viMoveIn64(vi, VI_A16_SPACE, 0, 1, g_wide); },
                 VI_ERROR_NSUP_WIDTH},
        MoveCase{"in64", [](ViSession vi) { return viIn64(vi, VI_A16_SPACE, 0, g_wide); }, VI_ERROR_NSUP_WIDTH},
        MoveCase{"offset_past_the_page", [](ViSession vi) { return viMoveIn16(vi, VI_A16_SPACE, 0x40, 1, g_regs); },
                 VI_ERROR_INV_OFFSET},
        MoveCase{"wide_offset_past_the_page",
                 [](ViSession vi) { return viMoveIn16Ex(vi, VI_A16_SPACE, 1ull << 40, 1, g_regs); },
                 VI_ERROR_INV_OFFSET},
        MoveCase{"length_past_the_page", [](ViSession vi) { return viMoveIn16(vi, VI_A16_SPACE, 0x3E, 2, g_regs); },
                 VI_ERROR_INV_LENGTH},
        MoveCase{"register_that_is_not_there",
                 [](ViSession vi) { return viMoveIn16(vi, VI_A16_SPACE, 0x0E, 4, g_regs); }, VI_ERROR_BERR},
        MoveCase{"other_space", [](ViSession vi) { return viMoveIn16(vi, VI_A24_SPACE, 0, 1, g_regs); },
                 VI_ERROR_INV_SPACE},
        MoveCase{"nothing_to_move", [](ViSession vi) { return viMoveIn16(vi, VI_A16_SPACE, 0, 0, nullptr); },
                 VI_SUCCESS},
        MoveCase{"no_buffer", [](ViSession vi) { return viMoveOut16(vi, VI_A16_SPACE, 0, 1, nullptr); },
                 VI_ERROR_USER_BUF},
        MoveCase{
            "widths_differ",
            [](ViSession vi) { return viMove(vi, VI_A16_SPACE, 0, VI_WIDTH_16, VI_A16_SPACE, 0x10, VI_WIDTH_8, 1); },
            VI_ERROR_INV_WIDTH},
        MoveCase{"message_based_resource",
                 [](ViSession) {
                     ViSession rm = VI_NULL, gpib = VI_NULL;
                     viOpenDefaultRM(&rm);
                     viOpen(rm, "GPIB0::13::INSTR", VI_NULL, 0, &gpib);
                     const ViStatus status = viMoveIn16(gpib, VI_A16_SPACE, 0, 1, g_regs);
                     viClose(rm);
                     return status;
                 },
                 VI_ERROR_NSUP_OPER},
        MoveCase{"locked_by_another",
                 [](ViSession vi) {
                     ViSession rm = VI_NULL, other = VI_NULL;
                     viOpenDefaultRM(&rm);
                     viOpen(rm, kCard, VI_EXCLUSIVE_LOCK, 0, &other);
                     const ViStatus status = viMoveIn16(vi, VI_A16_SPACE, 0, 1, g_regs);
                     viClose(rm);
                     return status;
                 },
                 VI_ERROR_RSRC_LOCKED},
        MoveCase{"peek64_in_a_window",
                 [](ViSession vi) {
                     ViAddr base = nullptr;
                     viMapAddressEx(vi, VI_A16_SPACE, 0, 0x40, VI_FALSE, VI_NULL, &base);
                     ViUInt64 value = 0;
                     const ViStatus status = viPeek64(vi, base, &value);
                     viUnmapAddress(vi);
                     return status;
                 },
                 VI_ERROR_NSUP_WIDTH}),
    [](const testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

}  // namespace
