#include "res/SelectInstrTemplate.h"

#include <array>

#include "framework/UserInterface.h"
#include "framework/WindowStyles.h"

namespace res {
namespace {

using fw::ControlKind;

// The list keeps the caller's order; 60 is the height of the dropped list.
// The caption above it is what a screen reader calls the list.
constexpr std::array<fw::ControlTemplate, 4> kControls{{
    {fw::IDC_STATIC, ControlKind::Text, 24, 12, 140, 8, "Instrument:", 0},
    {IDC_INSTR_LIST, ControlKind::DropDownList, 24, 24, 140, 60, "", fw::WS_TABSTOP},
    {fw::IDOK, ControlKind::PushButton, 28, 68, 50, 14, "OK", fw::WS_TABSTOP | fw::BS_DEFPUSHBUTTON},
    {fw::IDCANCEL, ControlKind::PushButton, 100, 68, 50, 14, "Cancel", fw::WS_TABSTOP},
}};

constexpr fw::DialogTemplate kTemplate{IDD_SELECT_INSTR,
                                       fw::DS_MODALFRAME | fw::WS_CAPTION | fw::DS_SETFONT,
                                       0,
                                       0,
                                       186,
                                       92,
                                       "Select Instrument",
                                       "MS Sans Serif",
                                       8,
                                       kControls};

}  // namespace

const fw::DialogTemplate& SelectInstrTemplate()
{
    return kTemplate;
}

}  // namespace res
