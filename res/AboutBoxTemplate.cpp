#include "res/AboutBoxTemplate.h"

#include <array>

#include "framework/UserInterface.h"
#include "framework/WindowStyles.h"

namespace res {
namespace {

using fw::ControlKind;

constexpr std::array<fw::ControlTemplate, 8> kControls{{
    {IDC_ABOUT_ICON, ControlKind::Static, 4, 4, 18, 20, "", 0},
    {IDC_ABOUT_TEXT[0], ControlKind::Static, 32, 4, 160, 8, "cvr7316 soft front panel", 0},
    {IDC_ABOUT_TEXT[1], ControlKind::Static, 32, 16, 160, 8, "Copyright (c) 2026 cvs7316 developers", 0},
    {fw::IDOK, ControlKind::PushButton, 196, 4, 32, 14, "OK", fw::WS_GROUP | fw::WS_TABSTOP | fw::BS_DEFPUSHBUTTON},
    {IDC_ABOUT_TEXT[2], ControlKind::Static, 4, 36, 224, 8, "VERSION: A.02.02", 0},
    {IDC_ABOUT_TEXT[3], ControlKind::Static, 4, 52, 224, 8,
     "VXI Plug && Play Driver revision required: A.02.02 or greater", 0},
    {IDC_ABOUT_TEXT[4], ControlKind::Static, 4, 64, 224, 8, "CV R7316 firmware revision required: A.08.00 or greater",
     0},
    {IDC_ABOUT_TEXT[5], ControlKind::Static, 4, 76, 224, 8, "VISA version required: 1.0 or greater", 0},
}};

constexpr fw::DialogTemplate kTemplate{IDD_ABOUTBOX,
                                       fw::DS_MODALFRAME | fw::WS_CAPTION | fw::WS_SYSMENU | fw::DS_SETFONT,
                                       34,
                                       22,
                                       232,
                                       92,
                                       "About cvr7316 Sfp",
                                       "MS Sans Serif",
                                       8,
                                       kControls};

}  // namespace

const fw::DialogTemplate& AboutBoxTemplate()
{
    return kTemplate;
}

}  // namespace res
