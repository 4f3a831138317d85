#include "res/Menus.h"

#include "res/CommandIds.h"

namespace res {
namespace {

constexpr fw::MenuItemTemplate kSystemItems[] = {
    {ID_RESET, "&Reset"},
    {ID_SELF_TEST, "Self &Test"},
    {ID_READ_RELAYS, "&Read Relays"},
    {ID_EXIT, "E&xit"},
};

constexpr fw::MenuPopupTemplate kPopups[] = {
    {"&System", kSystemItems},
};

constexpr fw::MenuTemplate kMainMenu{IDR_MAINFRAME_MENU, kPopups};

}  // namespace

const fw::MenuTemplate& MainMenu()
{
    return kMainMenu;
}

}  // namespace res
