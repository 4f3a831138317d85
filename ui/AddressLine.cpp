#include "ui/AddressLine.h"

namespace {

// Logical addresses from here up are GPIB addresses of a switchbox.
constexpr std::int32_t kFirstGpibAddress = 10000;
// "::INST" this early is no resource text worth cutting.
constexpr std::size_t kFirstCutPosition = 5;

std::string CardIn(CInstr& instr, const std::string& where)
{
    return "Card " + std::to_string(int(instr.GetCardNumber())) + " in " + where;
}

}  // namespace

std::string AddressLine(CInstr& instr)
{
    const std::string text = instr.GetAddressText();
    const std::size_t at = text.find("::INST");
    if (at != std::string::npos && at >= kFirstCutPosition) {
        const std::string cut = text.substr(0, at);
        const std::int32_t slot = instr.GetSlot();
        if (slot >= 0)
            return "Slot: " + std::to_string(slot) + " - " + cut;
        if (instr.GetLogicalAddress() >= kFirstGpibAddress)
            return CardIn(instr, cut);
        return cut;
    }
    if (instr.GetLogicalAddress() >= kFirstGpibAddress)
        return CardIn(instr, text);
    return text;
}
