// Macro lists on the simulated R7316's A16 registers, through our libvisa.
// Register page: 0x00 id, 0x02 device type, 0x04 status/control (bit 0 of
// a write opens every relay), 0x08-0x0E relays 0-63, 0x10 scratch; byte 0 of
// a register is its high byte, as on the bus.
#include "MacroList.h"
#include "visa/visa.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using regmacro_test::MakeList;
using regmacro_test::PointerValue;
using regmacro_test::Step;

namespace {

constexpr ViUInt32 kId = 0x00;
constexpr ViUInt32 kDeviceType = 0x02;
constexpr ViUInt32 kStatus = 0x04;
constexpr ViUInt32 kRelays = 0x08;
constexpr ViUInt32 kScratch = 0x10;
constexpr ViUInt32 kNoRegister = 0x12;  // inside the page, answers a bus error
// Doubles as the first offset past the mapping: the FailedAccessesAreIgnored case aims a write
// there.
constexpr ViUInt32 kPageSize = 0x40;

// One open card with its register page mapped.
class CardSession {
public:
    // Status() holds the first failure of the two steps. When viOpen fails the mapping is not
    // tried and Window() stays null, so a test has to check Status() before it forms an address
    // from the window.
    explicit CardSession(ViSession rm, const char* resource)
    {
        m_status = viOpen(rm, resource, VI_NULL, VI_NULL, &m_vi);
        if (m_status == VI_SUCCESS)
            m_status = viMapAddress(m_vi, VI_A16_SPACE, 0, kPageSize, VI_FALSE, VI_NULL, &m_window);
    }
    // Releases just what the constructor obtained, in reverse order: the window belongs to the
    // session, so it is unmapped while the session is still open.
    ~CardSession()
    {
        if (m_window != nullptr)
            viUnmapAddress(m_vi);
        if (m_vi != VI_NULL)
            viClose(m_vi);
    }
    // A copy would unmap and close the same session a second time.
    CardSession(const CardSession&) = delete;
    CardSession& operator=(const CardSession&) = delete;

    ViStatus Status() const { return m_status; }
    ViSession Vi() const { return m_vi; }
    ViAddr Window() const { return m_window; }
    // Reads with viPeek16 directly rather than through a macro list, so the check on a register
    // does not rest on the function under test. The call's status is dropped; a failed read can
    // show up only through the value.
    ViUInt16 Peek16(ViUInt32 offset) const
    {
        ViUInt16 value = 0;
        viPeek16(m_vi, static_cast<ViUInt8*>(m_window) + offset, &value);
        return value;
    }

private:
    ViStatus m_status = VI_ERROR_SYSTEM_ERROR;
    ViSession m_vi = VI_NULL;
    ViAddr m_window = nullptr;
};

class Card : public ::testing::Test {
protected:
    // A failed assertion here keeps the test body from running, so the bodies can rely on a valid
    // m_rm. TearDown still runs.
    void SetUp() override { ASSERT_EQ(viOpenDefaultRM(&m_rm), VI_SUCCESS); }
    // Runs after the body has returned, when the body's local CardSession is already gone, so
    // cards are closed before the resource manager they were opened from.
    void TearDown() override { viClose(m_rm); }
    ViSession m_rm = VI_NULL;
};

// The results of a list's reads, one slot per record and width.
struct Reads {
    // n is the record count with the header included, so slot i belongs to record i and slot 0
    // stays unused. The records hold raw addresses into these vectors once AimReads has run;
    // resizing one after that would leave them dangling.
    explicit Reads(std::size_t n) : u8(n), u16(n), u32(n) {}
    ViUInt32 At(const MacroRecord& r, std::size_t i) const
    {
        // Widens the slot of the record's own width to 32 bits, so one comparison serves the three
        // read opcodes. The other two slots of that index stay 0.
        switch (r.opcode) {
        case MACRO_OP_PEEK8:
            return u8[i];
        case MACRO_OP_PEEK16:
            return u16[i];
        default:
            return u32[i];
        }
    }
    std::vector<ViUInt8> u8;
    std::vector<ViUInt16> u16;
    std::vector<ViUInt32> u32;
};

// Points each read record of the list at its slot.
void AimReads(std::vector<MacroRecord>& list, Reads& reads)
{
    // Starts at 1 because record 0 is the header: its value is the session and must not be
    // overwritten with a pointer.
    for (std::size_t i = 1; i < list.size(); ++i) {
        if (list[i].opcode == MACRO_OP_PEEK8)
            list[i].value = PointerValue(&reads.u8[i]);
        if (list[i].opcode == MACRO_OP_PEEK16)
            list[i].value = PointerValue(&reads.u16[i]);
        if (list[i].opcode == MACRO_OP_PEEK32)
            list[i].value = PointerValue(&reads.u32[i]);
    }
}

// The step index counts from 0 without the header, so step 2 is record 3 of the list.
struct Read {
    std::size_t step;  // index into the case's steps
    ViUInt32 value;
};

// Cases fill this by position, so the order of the fields matters to the table below. A {} in the
// timeout's place leaves it unset, which lets a case go on to give scratchAfter.
struct CardCase {
    const char* name;
    std::vector<Step> steps;
    std::vector<Read> reads;
    ViStatus status = VI_SUCCESS_SYNC;
    std::optional<ViUInt32> timeout = std::nullopt;       // VI_ATTR_TMO_VALUE set on the card first
    std::optional<ViUInt16> scratchAfter = std::nullopt;  // read back directly after the call
};

class CardLists : public Card, public ::testing::WithParamInterface<CardCase> {};

// vi is the resource manager: the header's session must be the one used.
TEST_P(CardLists, RunOnTheHeaderSessionsRegisters)
{
    const CardCase& c = GetParam();
    CardSession card(m_rm, "VXI0::8::INSTR");
    ASSERT_EQ(card.Status(), VI_SUCCESS);
    // Has to come before the list runs, since a poll in it is bounded by the time-out of the
    // header's session.
    if (c.timeout) {
        ASSERT_EQ(viSetAttribute(card.Vi(), VI_ATTR_TMO_VALUE, *c.timeout), VI_SUCCESS);
    }
    // The order counts: reads needs the finished list's size, and AimReads needs both the opcodes
    // in the list and the slots in reads.
    std::vector<MacroRecord> list = MakeList(card.Vi(), card.Window(), c.steps);
    Reads reads(list.size());
    AimReads(list, reads);

    // The count includes the header, so a case of three steps passes 4.
    EXPECT_EQ(viMacroExt(m_rm, list.data(), static_cast<ViUInt32>(list.size())), c.status);

    for (const Read& r : c.reads) {
        EXPECT_EQ(reads.At(list[r.step + 1], r.step + 1), r.value) << "step " << r.step;
    }
    // Shows the register as the list left it, which tells whether a step after a poll ran.
    if (c.scratchAfter) {
        EXPECT_EQ(card.Peek16(kScratch), *c.scratchAfter);
    }
}

// ReadModifyWrite shows the RMW rule: value is the mask of bits to keep and value2 is ORed in, so
// 0xABCD & 0x00FF = 0x00CD, and with 0x1200 that gives 0x12CD. In WaitsDoNotStopTheList, (1 &
// 0xFFFF) | 2 = 3 proves that both neighbours of the waits ran. PollTimeOutEndsTheList waits 10 ms
// for 0x1234 in a register holding 0; the scratch value 0 afterwards, not 0x4444, proves that the
// list stopped there.
INSTANTIATE_TEST_SUITE_P(
    Registers, CardLists,
    ::testing::Values(
        CardCase{"ReadModifyWrite",
                 {{MACRO_OP_POKE16, kScratch, 0xABCD},
                  {MACRO_OP_RMW16, kScratch, 0x00FF, 0x1200},
                  {MACRO_OP_PEEK16, kScratch}},
                 {{2, 0x12CD}}},
        CardCase{"ByteWritesFillTheRegistersHalves",
                 {{MACRO_OP_POKE16, kScratch, 0},
                  {MACRO_OP_POKE8, kScratch, 0x12},
                  {MACRO_OP_POKE8, kScratch + 1, 0x34},
                  {MACRO_OP_PEEK16, kScratch},
                  {MACRO_OP_PEEK8, kScratch + 1}},
                 {{3, 0x1234}, {4, 0x34}}},
        CardCase{"IdentityRegisters",
                 {{MACRO_OP_PEEK16, kId}, {MACRO_OP_PEEK16, kDeviceType}, {MACRO_OP_PEEK32, kId}},
                 {{0, 0xFFFF}, {1, 0x0228}, {2, 0xFFFF0228}}},
        CardCase{"RelaysCloseAndResetOpensThem",
                 {{MACRO_OP_POKE32, kRelays, 0x00010002},
                  {MACRO_OP_PEEK32, kRelays},
                  {MACRO_OP_POKE16, kStatus, 0x0001},
                  {MACRO_OP_PEEK32, kRelays}},
                 {{1, 0x00010002}, {3, 0}}},
        CardCase{"PollOnTheStatusRegister",
                 {{MACRO_OP_POLL16, kStatus, 0x000C, 0x000C}, {MACRO_OP_POKE16, kScratch, 0x5555}},
                 {},
                 VI_SUCCESS_SYNC,
                 {},
                 0x5555},
        CardCase{"PollWithMaskZero",
                 {{MACRO_OP_POKE16, kScratch, 0x0F0F}, {MACRO_OP_POLL16, kScratch, 0, 0}, {MACRO_OP_PEEK16, kScratch}},
                 {{2, 0x0F0F}}},
        CardCase{"UnknownOpcodesAreSkipped",
                 {{MACRO_OP_POKE16, kScratch, 0x1111},
                  {0, kScratch, 0x9999},
                  {2, kScratch, 0x9999},
                  {17, kScratch, 0x9999},
                  {35, kScratch, 0x9999},
                  {49, kScratch, 0x9999},
                  {67, kScratch, 0x9999},
                  {0xFFFF, kScratch, 0x9999},
                  {MACRO_OP_PEEK16, kScratch}},
                 {{8, 0x1111}}},
        CardCase{"WaitsDoNotStopTheList",
                 {{MACRO_OP_POKE16, kScratch, 1},
                  {MACRO_OP_WAIT, 0, 999},
                  {MACRO_OP_WAIT, 0, 2500},
                  {MACRO_OP_RMW16, kScratch, 0xFFFF, 2},
                  {MACRO_OP_PEEK16, kScratch}},
                 {{4, 3}}},
        CardCase{
            "FailedAccessesAreIgnored",
            {{MACRO_OP_POKE16, kNoRegister, 1}, {MACRO_OP_POKE16, kPageSize, 1}, {MACRO_OP_POKE16, kScratch, 0x77}},
            {},
            VI_SUCCESS_SYNC,
            {},
            0x77},
        CardCase{"PollTimeOutEndsTheList",
                 {{MACRO_OP_POKE16, kScratch, 0},
                  {MACRO_OP_POLL16, kScratch, 0xFFFF, 0x1234},
                  {MACRO_OP_POKE16, kScratch, 0x4444}},
                 {},
                 VI_ERROR_TMO,
                 10,
                 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Cards whose VISA library offers its own macro function.
struct VendorCardCase {
    const char* name;
    const char* resource;
    ViStatus status;
    ViUInt16 scratchAfter;
};

class VendorCard : public Card, public ::testing::WithParamInterface<VendorCardCase> {};

// The scratch register is primed with 0xABCD outside the list, so its final value tells the
// outcomes apart: 0x12CD if the read-modify-write took effect, 0xABCD if it did not. Unlike in
// CardLists, the vi argument and the header name the same session here.
TEST_P(VendorCard, TheVendorFunctionRunsTheList)
{
    const VendorCardCase& c = GetParam();
    CardSession card(m_rm, c.resource);
    ASSERT_EQ(card.Status(), VI_SUCCESS);
    ASSERT_EQ(viPoke16(card.Vi(), static_cast<ViUInt8*>(card.Window()) + kScratch, 0xABCD), VI_SUCCESS);
    std::vector<MacroRecord> list = MakeList(card.Vi(), card.Window(), {{MACRO_OP_RMW16, kScratch, 0x00FF, 0x1200}});

    EXPECT_EQ(viMacroExt(card.Vi(), list.data(), static_cast<ViUInt32>(list.size())), c.status);
    EXPECT_EQ(card.Peek16(kScratch), c.scratchAfter);
}

// The second case expects the error status together with an untouched register, so running the
// list in the interpreter after the vendor function failed would break it on both counts.
INSTANTIATE_TEST_SUITE_P(Registers, VendorCard,
                         ::testing::Values(
                             // The vendor's own success code, not the interpreter's VI_SUCCESS_SYNC.
                             VendorCardCase{"StatusOfTheVendor", "VXI0::16::INSTR", VI_SUCCESS, 0x12CD},
                             VendorCardCase{"NegativeStatusUnchanged", "VXI0::24::INSTR", VI_ERROR_IO, 0xABCD}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
