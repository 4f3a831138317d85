// A16 registers through libvisa.so: viIn/viOut, mapped windows with
// viPeek/viPoke, and the vendor macro path.
#include "VisaApiFixture.h"

#include <cstdint>

namespace {

constexpr const char* kCard = "GPIB-VXI0::72::INSTR";
constexpr ViBusAddress kScratch = 0x10;

TEST_F(VisaApiTest, InAndOutReachTheCardsRegisters)
{
    const ViSession vi = Open(kCard);
    ViUInt16 value = 0;
    EXPECT_EQ(viIn16(vi, VI_A16_SPACE, 0x00, &value), VI_SUCCESS);
    EXPECT_EQ(value & 0x0FFF, 0xFFF);
    EXPECT_EQ(viIn16(vi, VI_A16_SPACE, 0x02, &value), VI_SUCCESS);
    EXPECT_EQ(value & 0x0FFF, 0x228);
    // Relay register 0x0C holds relays 32-47.
    ASSERT_EQ(viOut16(vi, VI_A16_SPACE, 0x0C, 0x0003), VI_SUCCESS);
    EXPECT_EQ(Query(vi, "ROUT:CLOS? (@131:134)"), "0,1,1,0\n");
    ASSERT_EQ(Write(vi, "ROUT:OPEN (@132,133)"), VI_SUCCESS);
    EXPECT_EQ(viIn16(vi, VI_A16_SPACE, 0x0C, &value), VI_SUCCESS);
    EXPECT_EQ(value, 0);
    ViUInt32 wide = 0;
    ViUInt8 byte = 0;
    ASSERT_EQ(viOut32(vi, VI_A16_SPACE, 0x08, 0x00010002), VI_SUCCESS);  // relays 100 and 117
    EXPECT_EQ(Query(vi, "ROUT:CLOS? (@100,117)"), "1,1\n");
    EXPECT_EQ(viIn8(vi, VI_A16_SPACE, 0x0B, &byte), VI_SUCCESS);
    EXPECT_EQ(byte, 0x02);
    EXPECT_EQ(viOut32(vi, VI_A16_SPACE, kScratch, 0), VI_ERROR_BERR);  // no register after the scratch one
    ASSERT_EQ(Write(vi, "*RST"), VI_SUCCESS);
    EXPECT_EQ(viIn32(vi, VI_A16_SPACE, 0x00, &wide), VI_SUCCESS);
    EXPECT_EQ(wide, 0xFFFF0228u);
}

struct AccessCase {
    const char* resource;
    ViUInt16 space;
    ViBusAddress offset;
    ViStatus status;
};

class RegisterAccess : public VisaApiTest, public testing::WithParamInterface<AccessCase> {};

TEST_P(RegisterAccess, RefusesWhatTheDeviceCannotDo)
{
    const AccessCase& c = GetParam();
    const ViSession vi = Open(c.resource);
    ViUInt16 value = 0;
    EXPECT_EQ(viIn16(vi, c.space, c.offset, &value), c.status);
    EXPECT_EQ(viOut16(vi, c.space, c.offset, 0), c.status);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RegisterAccess,
    testing::Values(AccessCase{"GPIB0::9::INSTR", VI_A16_SPACE, 0, VI_ERROR_NSUP_OPER},  // GPIB: message-based only
                    AccessCase{"GPIB0::22::INSTR", VI_A16_SPACE, 0, VI_ERROR_NSUP_OPER},
                    AccessCase{kCard, VI_A24_SPACE, 0, VI_ERROR_INV_SPACE},
                    AccessCase{kCard, VI_A32_SPACE, 0, VI_ERROR_INV_SPACE},
                    AccessCase{kCard, VI_A16_SPACE, 0x40, VI_ERROR_INV_OFFSET},  // beyond the card's page
                    AccessCase{kCard, VI_A16_SPACE, ViBusAddress{1} << 31, VI_ERROR_INV_OFFSET},
                    AccessCase{kCard, VI_A16_SPACE, 0x11, VI_ERROR_NSUP_ALIGN_OFFSET},
                    AccessCase{kCard, VI_A16_SPACE, 0x20, VI_ERROR_BERR},  // nothing answers there
                    AccessCase{"VXI0::16::INSTR", VI_A16_SPACE, 0x08, VI_ERROR_BERR}));

TEST_F(VisaApiTest, PeekAndPokeUseTheMappedWindowOnly)
{
    const ViSession vi = Open(kCard);
    ViAddr base = nullptr;
    ViUInt16 value = 0;
    EXPECT_EQ(viPeek16(vi, base, &value), VI_ERROR_WINDOW_NMAPPED);
    EXPECT_EQ(viUnmapAddress(vi), VI_ERROR_WINDOW_NMAPPED);
    EXPECT_EQ(viMapAddress(vi, VI_A24_SPACE, 0, 0x40, VI_FALSE, VI_NULL, &base), VI_ERROR_INV_SPACE);
    EXPECT_EQ(viMapAddress(vi, VI_A16_SPACE, 0, 0x41, VI_FALSE, VI_NULL, &base), VI_ERROR_INV_SIZE);
    EXPECT_EQ(viMapAddress(vi, VI_A16_SPACE, 0, 0, VI_FALSE, VI_NULL, &base), VI_ERROR_INV_SIZE);
    EXPECT_EQ(viMapAddress(vi, VI_A16_SPACE, 0x40, 1, VI_FALSE, VI_NULL, &base), VI_ERROR_INV_OFFSET);
    EXPECT_EQ(viMapAddress(vi, VI_A16_SPACE, 0, 0x40, VI_TRUE, VI_NULL, &base), VI_ERROR_INV_ACC_MODE);
    // A window over the relay registers and the scratch register.
    ASSERT_EQ(viMapAddress(vi, VI_A16_SPACE, 0x08, 0x0A, VI_FALSE, VI_NULL, &base), VI_SUCCESS);
    EXPECT_EQ(viMapAddress(vi, VI_A16_SPACE, 0, 0x40, VI_FALSE, VI_NULL, &base), VI_ERROR_WINDOW_MAPPED);
    auto* at = static_cast<char*>(base);
    EXPECT_EQ(viPoke16(vi, at + 0, 0x0005), VI_SUCCESS);  // relays 100 and 102
    EXPECT_EQ(Query(vi, "ROUT:CLOS? (@100:102)"), "1,0,1\n");
    EXPECT_EQ(viPoke16(vi, at + 8, 0x1234), VI_SUCCESS);  // scratch
    EXPECT_EQ(viPeek16(vi, at + 8, &value), VI_SUCCESS);
    EXPECT_EQ(value, 0x1234);
    ViUInt8 byte = 0;
    EXPECT_EQ(viPeek8(vi, at + 9, &byte), VI_SUCCESS);
    EXPECT_EQ(byte, 0x34);
    ViUInt32 wide = 0;
    EXPECT_EQ(viPeek32(vi, at + 0, &wide), VI_SUCCESS);
    EXPECT_EQ(wide, 0x00050000u);
    EXPECT_EQ(viPeek16(vi, at + 10, &value), VI_ERROR_INV_OFFSET);  // just past the window
    EXPECT_EQ(viPeek32(vi, at + 8, &wide), VI_ERROR_INV_OFFSET);    // runs past it
    EXPECT_EQ(viPeek16(vi, at - 2, &value), VI_ERROR_INV_OFFSET);
    EXPECT_EQ(viPeek16(vi, &value, &value), VI_ERROR_INV_OFFSET);  // real memory is no register
    EXPECT_EQ(viPoke16(vi, nullptr, 0), VI_ERROR_INV_OFFSET);
    // Another session's address does not reach this window.
    const ViSession other = Open(kCard);
    ViAddr otherBase = nullptr;
    ASSERT_EQ(viMapAddress(other, VI_A16_SPACE, 0, 0x40, VI_FALSE, VI_NULL, &otherBase), VI_SUCCESS);
    EXPECT_EQ(viPeek16(vi, otherBase, &value), VI_ERROR_INV_OFFSET);
    EXPECT_EQ(viUnmapAddress(vi), VI_SUCCESS);
    EXPECT_EQ(viPeek16(vi, at, &value), VI_ERROR_WINDOW_NMAPPED);
    ASSERT_EQ(Write(vi, "*RST"), VI_SUCCESS);
}

TEST_F(VisaApiTest, PeekAndPokeOnGpibAreNotSupported)
{
    const ViSession vi = Open("GPIB0::9::INSTR");
    ViAddr base = nullptr;
    ViUInt16 value = 0;
    EXPECT_EQ(viMapAddress(vi, VI_A16_SPACE, 0, 0x40, VI_FALSE, VI_NULL, &base), VI_ERROR_NSUP_OPER);
    EXPECT_EQ(viPeek16(vi, base, &value), VI_ERROR_NSUP_OPER);
    EXPECT_EQ(viPoke16(vi, base, 0), VI_ERROR_NSUP_OPER);
}

// The macro library's record layout on this build.
struct Record {
    ViUInt16 opcode;
    ViUInt16 reserved;
    ViAddr address;
#if UINTPTR_MAX > 0xFFFFFFFFu
    ViUInt64 value;
#else
    ViUInt32 value;
#endif
    ViUInt32 value2;
};

TEST_F(VisaApiTest, VendorMacroRunsTheListOnTheHeaderSession)
{
    const ViSession vi = Open(kCard);
    ViUInt32 enabled = 0;
    ASSERT_EQ(viGetAttribute(vi, VI_ATTR_CV_MACRO_EN, &enabled), VI_SUCCESS);
    EXPECT_EQ(enabled, 1u);
    ViAddr base = nullptr;
    ASSERT_EQ(viMapAddress(vi, VI_A16_SPACE, 0, 0x40, VI_FALSE, VI_NULL, &base), VI_SUCCESS);
    auto* regs = static_cast<char*>(base);
    ViUInt16 scratch = 0, id = 0;
    ViUInt32 relays = 0;
    ViUInt8 high = 0;
    auto ptr = [](void* p) { return static_cast<decltype(Record::value)>(reinterpret_cast<std::uintptr_t>(p)); };
    Record list[] = {
        {0, 0, nullptr, vi, 0},
        {33, 0, regs + kScratch, 0xABCD, 0},         // poke16
        {48, 0, regs + kScratch, 0x00FF, 0x1200},    // rmw16 -> 0x12CD
        {65, 0, regs + kScratch, ptr(&scratch), 0},  // peek16
        {64, 0, regs + kScratch, ptr(&high), 0},     // peek8
        {1, 0, nullptr, 10, 0},                      // wait 10 us
        {16, 0, regs + kScratch, 0xFF00, 0x1200},    // poll, already true
        {2, 0, nullptr, 0, 0},                       // unknown: skipped
        {34, 0, regs + 0x08, 0x00000001, 0},         // poke32: relay 116
        {66, 0, regs + 0x08, ptr(&relays), 0},       // peek32
        {65, 0, regs + 0x00, ptr(&id), 0},
    };
    EXPECT_EQ(viCVMacro(vi, list, sizeof list / sizeof list[0]), VI_SUCCESS);
    EXPECT_EQ(scratch, 0x12CD);
    EXPECT_EQ(high, 0x12);
    EXPECT_EQ(relays, 1u);
    EXPECT_EQ(id, 0xFFFF);
    EXPECT_EQ(Query(vi, "ROUT:CLOS? (@116)"), "1\n");
    ASSERT_EQ(Write(vi, "*RST"), VI_SUCCESS);

    Record poll[] = {{0, 0, nullptr, vi, 0}, {16, 0, regs + kScratch, 0xFFFF, 0x0001}};
    ASSERT_EQ(viSetAttribute(vi, VI_ATTR_TMO_VALUE, 20), VI_SUCCESS);
    EXPECT_EQ(viCVMacro(vi, poll, 2), VI_ERROR_TMO);  // never matches
    Record outside[] = {{0, 0, nullptr, vi, 0}, {33, 0, regs + 0x40, 0, 0}, {33, 0, regs + kScratch, 7, 0}};
    EXPECT_EQ(viCVMacro(vi, outside, 3), VI_ERROR_INV_OFFSET);  // and the list stops there
    ViUInt16 value = 0;
    ASSERT_EQ(viIn16(vi, VI_A16_SPACE, kScratch, &value), VI_SUCCESS);
    EXPECT_EQ(value, 0x12CD);
    EXPECT_EQ(viCVMacro(vi, nullptr, 1), VI_SUCCESS);
    EXPECT_EQ(viCVMacro(vi, nullptr, 2), VI_ERROR_USER_BUF);
}

// A poll that never matches ends with VI_ERROR_TMO under every time-out,
// the infinite one included (the bench bounds it like any other wait).
class VendorMacroPollTimeOut : public VisaApiTest, public testing::WithParamInterface<ViUInt32> {};

TEST_P(VendorMacroPollTimeOut, EndsTheList)
{
    const ViSession vi = Open(kCard);
    ViAddr base = nullptr;
    ASSERT_EQ(viMapAddress(vi, VI_A16_SPACE, 0, 0x40, VI_FALSE, VI_NULL, &base), VI_SUCCESS);
    auto* regs = static_cast<char*>(base);
    ASSERT_EQ(viPoke16(vi, regs + kScratch, 0), VI_SUCCESS);
    ASSERT_EQ(viSetAttribute(vi, VI_ATTR_TMO_VALUE, GetParam()), VI_SUCCESS);
    Record list[] = {{0, 0, nullptr, vi, 0},
                     {16, 0, regs + kScratch, 0xFFFF, 0x0001},  // never matches
                     {33, 0, regs + kScratch, 0x5555, 0}};
    EXPECT_EQ(viCVMacro(vi, list, 3), VI_ERROR_TMO);
    ViUInt16 value = 0xFFFF;
    ASSERT_EQ(viPeek16(vi, regs + kScratch, &value), VI_SUCCESS);
    EXPECT_EQ(value, 0) << "the record after the poll did not run";
}

INSTANTIATE_TEST_SUITE_P(TimeOuts, VendorMacroPollTimeOut, testing::Values(VI_TMO_IMMEDIATE, 20u, VI_TMO_INFINITE));

TEST_F(VisaApiTest, VendorMacroReturnsTheBenchStatusUnchanged)
{
    const ViSession vi = Open("VXI0::24::INSTR");  // macro_status: VI_ERROR_TMO
    Record list[] = {{0, 0, nullptr, vi, 0}, {1, 0, nullptr, 0, 0}};
    EXPECT_EQ(viCVMacro(vi, list, 2), VI_ERROR_TMO);
}

}  // namespace
