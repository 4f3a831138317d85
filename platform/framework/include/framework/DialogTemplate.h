#pragma once
// Dialog templates as data: the dialog's style, caption and size, and its
// controls in tab order, all in dialog units.
#include <cstdint>
#include <span>

namespace fw {

enum class ControlKind {
    Static,           // a static control; shows its text, or an attached object draws it
    Text,             // a plain text label on the dialog ground
    PushButton,       // a standard push button
    OwnerDrawButton,  // a push button that an attached object draws
    HScrollBar,       // a horizontal scroll bar
    DropDownList,     // a combo box whose list drops down; no edit field
};

inline constexpr int IDC_STATIC = -1;

// Dialog style bits beyond the WS_ ones.
inline constexpr std::uint32_t DS_MODALFRAME = 0x00000080u;
inline constexpr std::uint32_t DS_SETFONT = 0x00000040u;
// Push button style: the button Enter presses.
inline constexpr std::uint32_t BS_DEFPUSHBUTTON = 0x00000001u;

struct ControlTemplate {
    int id;
    ControlKind kind;
    int x, y, cx, cy;  // dialog units
    const char* text;
    std::uint32_t style;  // WS_TABSTOP, WS_GROUP, BS_DEFPUSHBUTTON
};

struct DialogTemplate {
    unsigned id;
    std::uint32_t style;  // WS_CHILD for a child window, WS_CAPTION for a popup with a title
    int x, y, cx, cy;     // dialog units
    const char* caption;
    const char* fontName;  // informative: every control uses the control font
    int fontPoints;
    std::span<const ControlTemplate> controls;
};

}  // namespace fw
