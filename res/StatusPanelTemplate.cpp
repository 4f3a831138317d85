#include "res/StatusPanelTemplate.h"

#include <array>

#include "framework/WindowStyles.h"

namespace res {
namespace {

using fw::ControlKind;

// In this order: the panels first, so the labels and fields lie on them.
constexpr std::array<fw::ControlTemplate, 12> kControls{{
    {IDC_STAT_TITLE, ControlKind::Static, 8, 4, 160, 12, "", 0},
    {IDC_STAT_ERROR_GROUP, ControlKind::Static, 8, 20, 160, 36, "", 0},
    {IDC_STAT_STATUS_GROUP, ControlKind::Static, 8, 59, 160, 113, "", 0},
    {IDC_ERROR_LABEL, ControlKind::Static, 12, 32, 28, 7, "Error", fw::WS_GROUP},
    {IDC_READ_ERROR_QUEUE, ControlKind::PushButton, 44, 23, 63, 12, "Read Error Queue", fw::WS_TABSTOP},
    {fw::IDC_STATIC, ControlKind::Text, 108, 26, 28, 8, "Number", fw::WS_GROUP},
    {IDC_ERROR_NUMBER, ControlKind::Static, 136, 24, 28, 12, "", 0},
    {fw::IDC_STATIC, ControlKind::Text, 12, 42, 30, 8, "Message", fw::WS_GROUP},
    {IDC_ERROR_MESSAGE, ControlKind::Static, 44, 40, 120, 12, "", 0},
    // Two lines high, beside the status byte field: one line of the control
    // font would run into the field.
    {fw::IDC_STATIC, ControlKind::Text, 12, 143, 25, 16, "Status Byte", fw::WS_GROUP},
    {IDC_OPC_QUERY, ControlKind::PushButton, 108, 144, 34, 14, "OPC?", fw::WS_TABSTOP},
    {IDC_STATUS_BYTE, ControlKind::OwnerDrawButton, 41, 144, 50, 14, "Button1", fw::WS_TABSTOP},
}};

constexpr fw::DialogTemplate kTemplate{
    IDD_STATUS_PANEL, fw::WS_CHILD | fw::WS_VISIBLE | fw::DS_SETFONT, 0, 0, 177, 177, "", "MS Sans Serif", 8,
    kControls};

}  // namespace

const fw::DialogTemplate& StatusPanelTemplate()
{
    return kTemplate;
}

}  // namespace res
