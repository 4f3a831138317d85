// The address line from the module's connection information.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "ui/AddressLine.h"

namespace {

// Each row fills a FakeInstr with connection data and compares the whole line AddressLine() builds
// from it. A slot of -1 means none, while 0 is a real slot.
struct AddressCase {
    const char* name;
    const char* address;
    std::int32_t slot;
    std::int32_t logicalAddress;
    std::int16_t card;
    const char* line;
};

class AddressLineTable : public testing::TestWithParam<AddressCase> {};

TEST_P(AddressLineTable, FollowsTheRule)
{
    const auto& c = GetParam();
    FakeInstr instr;
    instr.address = c.address;
    instr.slot = c.slot;
    instr.logicalAddress = c.logicalAddress;
    instr.card = c.card;
    EXPECT_EQ(AddressLine(instr), c.line);
}

// Rows with a logical address of 10000 or more get the "Card n in" form; those with 7, 24 or 72 do
// not. The "::INSTR" ending is cut when it starts at position 5 (ABCDE) but kept at 1 (A) and 2
// (AB). In the AB row the slot is left out as well, although it is 4.
INSTANTIATE_TEST_SUITE_P(
    Modules, AddressLineTable,
    testing::Values(AddressCase{"NonLive", "Addr Unknown", -1, -1, 1, "Addr Unknown"},
                    AddressCase{"SlotInMainframe", "GPIB-VXI0::72::INSTR", 5, 72, 1, "Slot: 5 - GPIB-VXI0::72"},
                    AddressCase{"CardInSwitchbox", "GPIB0::9::INSTR", -1, 10009, 3, "Card 3 in GPIB0::9"},
                    AddressCase{"NoSlotNoGpib", "VXI0::24::INSTR", -1, 24, 1, "VXI0::24"},
                    AddressCase{"InstTooEarlyGpib", "A::INSTR", -1, 10001, 2, "Card 2 in A::INSTR"},
                    AddressCase{"InstTooEarly", "AB::INSTR", 4, 7, 1, "AB::INSTR"},
                    AddressCase{"InstAtFive", "ABCDE::INSTR", 0, 7, 1, "Slot: 0 - ABCDE"},
                    AddressCase{"NoInstGpib", "GPIB0::9", -1, 10000, 1, "Card 1 in GPIB0::9"},
                    AddressCase{"CardBehindLanGateway", "TCPIP0::10.0.0.5::gpib0,9::INSTR", -1, 10900, 2,
                                "Card 2 in TCPIP0::10.0.0.5::gpib0,9"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
