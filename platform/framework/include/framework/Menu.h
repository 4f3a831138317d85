#pragma once
// Menu resources as data: one bar of popups, each a list of commands.
#include <span>

namespace fw {

// An item with id 0 is a separator.
struct MenuItemTemplate {
    unsigned id;
    const char* text;                // '&' marks the mnemonic
    const char* shortcut = nullptr;  // a key that sends the command while the window is active, e.g. "F1"
};

struct MenuPopupTemplate {
    const char* text;
    std::span<const MenuItemTemplate> items;
};

struct MenuTemplate {
    unsigned id;
    std::span<const MenuPopupTemplate> popups;
};

}  // namespace fw
