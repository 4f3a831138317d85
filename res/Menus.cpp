#include "res/Menus.h"

#include "res/CommandIds.h"

namespace res {
namespace {

constexpr fw::MenuItemTemplate kSystemItems[] = {
    {ID_RESET, "&Reset"},
    {ID_SELF_TEST, "Self &Test"},
    {ID_READ_RELAYS, "&Read Relays"},
    {ID_VERIFY_AFTER_SWITCHING, "&Verify After Switching"},  // checked while on
    {ID_EXIT, "E&xit"},
};

// Beside the System menu: every panel and the help within reach.
constexpr fw::MenuItemTemplate kViewItems[] = {
    {ID_SHOW_MAIN_PANEL, "&Relay Panel"},
    {ID_SHOW_STATUS_PANEL, "&Status Panel"},
};

constexpr fw::MenuItemTemplate kHelpItems[] = {
    {ID_HELP_CONTENTS, "&Help Contents", "F1"},
    {ID_ABOUT, "&About cvr7316 Sfp..."},
};

constexpr fw::MenuPopupTemplate kPopups[] = {
    {"&System", kSystemItems},
    {"&View", kViewItems},
    {"&Help", kHelpItems},
};

constexpr fw::MenuTemplate kMainMenu{IDR_MAINFRAME_MENU, kPopups};

}  // namespace

const fw::MenuTemplate& MainMenu()
{
    return kMainMenu;
}

}  // namespace res
