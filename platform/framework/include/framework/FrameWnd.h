#pragma once
// A top-level frame with a menu bar; its client area hosts one child window.
#include <cstdint>
#include <optional>
#include <string>

#include "framework/Menu.h"
#include "framework/Wnd.h"

class QMenu;

namespace fw {

class CFrameWnd : public CWnd {
public:
    // rect is the outer rectangle; style uses the WS_ bits (no sizing border
    // without WS_THICKFRAME, no maximize box without WS_MAXIMIZEBOX).
    void Create(const std::string& title, std::uint32_t style, const Rect& rect, const MenuTemplate* menu);

    // The command map: true when the id was handled.
    virtual bool OnCommand(unsigned id) = 0;
    // Whether a menu item shows a check mark, asked each time its popup
    // opens; none for a plain item.
    virtual std::optional<bool> MenuItemCheck(unsigned /*id*/) { return std::nullopt; }
    // The text an item shows, asked as its popup opens: none keeps the
    // template's text, an empty one hides the item (a list of recent files).
    virtual std::optional<std::string> MenuItemText(unsigned /*id*/) { return std::nullopt; }
    // The close box; the default destroys the window.
    virtual void OnClose() { DestroyWindow(); }

    // Parent for child windows: the client area below the menu bar.
    QWidget* ClientParent() const;
    // Resizes the frame so its client area is exactly this size, keeping
    // its position; the menu bar counts as non-client area.
    void FitClientTo(int clientWidth, int clientHeight);
    // Outer height minus client height.
    int NonClientHeight() const;

    std::string GetWindowText() const;

private:
    void UpdateItems(QMenu& menu);

    QWidget* m_client = nullptr;
};

}  // namespace fw
