#include "res/Menus.h"

#include "res/CommandIds.h"

namespace res {
namespace {

constexpr fw::MenuItemTemplate kSystemItems[] = {
    {ID_RESET, "&Reset"},
    {ID_SELF_TEST, "Self &Test"},
    {ID_READ_RELAYS, "&Read Relays"},
    {ID_VERIFY_AFTER_SWITCHING, "&Verify After Switching"},  // checked while on
    {0, nullptr},
    {ID_SAVE_SETUP, "&Save Setup...", "Ctrl+S"},
    {ID_RESTORE_SETUP, "Restore Set&up...", "Ctrl+O"},
    // The recent setups; their texts come from the main window, hidden while empty.
    {ID_RECENT_SETUP_FIRST, "1"},
    {ID_RECENT_SETUP_FIRST + 1, "2"},
    {ID_RECENT_SETUP_FIRST + 2, "3"},
    {ID_RECENT_SETUP_LAST, "4"},
    {0, nullptr},
    {ID_EXIT, "E&xit"},
};

// Beside the System menu: every panel and the help within reach.
constexpr fw::MenuItemTemplate kViewItems[] = {
    {ID_SHOW_MAIN_PANEL, "&Relay Panel"},
    {ID_SHOW_STATUS_PANEL, "&Status Panel"},
    {ID_SHOW_HISTORY, "Switching &History", "Ctrl+H"},
    {0, nullptr},
    {ID_FOLLOW_CARD, "&Follow the Card"},         // checked while on
    {ID_FOLLOW_QUARTER_SECOND, "Every &0.25 s"},  // the interval chosen is checked
    {ID_FOLLOW_ONE_SECOND, "Every &1 s"},
    {ID_FOLLOW_FIVE_SECONDS, "Every &5 s"},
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
