#include "res/RelayPanelTemplate.h"

#include <array>

#include "framework/WindowStyles.h"

namespace res {
namespace {

using fw::ControlKind;
constexpr auto kRelay = fw::WS_TABSTOP;

constexpr std::array<fw::ControlTemplate, 17> kControls{{
    {IDC_HEADER, ControlKind::Static, 4, 0, 168, 28, "", 0},
    {IDC_RELAY_FRAME, ControlKind::Static, 4, 30, 168, 138, "", 0},
    {IDC_ADDRESS_FRAME, ControlKind::Static, 12, 32, 152, 18, "", 0},
    {IDC_MAKER_LOGO, ControlKind::Static, 12, 5, 62, 17, "", 0},
    {IDC_PNP_LOGO, ControlKind::Static, 117, 2, 50, 24, "", 0},
    {IDC_ADDRESS, ControlKind::Static, 15, 35, 103, 12, "", 0},
    {IDC_LAMP, ControlKind::OwnerDrawButton, 143, 35, 16, 12, "", 0},
    {fw::IDC_STATIC, ControlKind::Text, 119, 37, 24, 8, "Active", 0},
    {IDC_RELAY[0], ControlKind::OwnerDrawButton, 11, 52, 75, 24, "Button0", kRelay},
    {IDC_RELAY[1], ControlKind::OwnerDrawButton, 11, 78, 75, 24, "Button1", kRelay},
    {IDC_RELAY[2], ControlKind::OwnerDrawButton, 11, 104, 75, 24, "Button2", kRelay},
    {IDC_RELAY[3], ControlKind::OwnerDrawButton, 11, 130, 75, 24, "Button3", kRelay},
    {IDC_RELAY[4], ControlKind::OwnerDrawButton, 91, 52, 75, 24, "Button4", kRelay},
    {IDC_RELAY[5], ControlKind::OwnerDrawButton, 91, 78, 75, 24, "Button5", kRelay},
    {IDC_RELAY[6], ControlKind::OwnerDrawButton, 91, 104, 75, 24, "Button6", kRelay},
    {IDC_RELAY[7], ControlKind::OwnerDrawButton, 91, 130, 75, 24, "Button7", kRelay},
    {IDC_BANK_SCROLL, ControlKind::HScrollBar, 11, 158, 155, 8, "", fw::WS_TABSTOP},
}};

constexpr fw::DialogTemplate kTemplate{
    IDD_RELAY_PANEL, fw::WS_CHILD | fw::WS_VISIBLE | fw::DS_SETFONT, 0, 0, 177, 173, "", "MS Sans Serif", 8, kControls};

}  // namespace

const fw::DialogTemplate& RelayPanelTemplate()
{
    return kTemplate;
}

}  // namespace res
