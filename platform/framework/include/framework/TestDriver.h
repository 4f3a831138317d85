#pragma once
// Driving windows from tests without Qt headers: the application object,
// mouse and keys at client points, grabbing pixels, counting paints.
// Linked from the framework_testing library only.
#include <memory>
#include <string>
#include <vector>

#include "framework/Color.h"
#include "framework/Rect.h"

namespace fw {
class CDialog;
class CWnd;
}  // namespace fw

namespace fw::testing {

// Creates the Qt application once, with the program's dialog colours
// (light grey ground, black text).
void EnsureApplication();
void ProcessEvents();
// Waits until the window system shows the window (repaints reach the
// screen only then); false on time-out.
bool WaitExposed(CWnd& window);
// Makes the window the active one, which holds the keyboard focus, and
// waits until it is; false on time-out.
bool WaitActive(CWnd& window);

void MousePress(CWnd& window, Point client);
// The left button's press and release handed straight to the window, as
// the message loop hands them over, without processing other events
// around them (for benchmarks: what the program does, not the driver).
void SendMousePress(CWnd& window, Point client);
void SendMouseRelease(CWnd& window, Point client);
void MouseMove(CWnd& window, Point client);
void MouseRelease(CWnd& window, Point client);
// Press and release at one point.
void Click(CWnd& window, Point client);
// A full double click: press, release, double-click, release.
void DoubleClick(CWnd& window, Point client);
// The double-click event alone: the second press of a double click.
void MouseDoubleClick(CWnd& window, Point client);

enum class Key { Escape, Enter, Space, Left, Right, Up, Down, Home, End, PageUp, PageDown, Tab, BackTab, F1, C, O };
// Press and release, sent to the window (unhandled keys go to its parents).
void PressKey(CWnd& window, Key key);
// The two halves, for keys held across other events.
void KeyDown(CWnd& window, Key key);
void KeyUp(CWnd& window, Key key);
// Press and release sent to whatever has the focus in the window's
// top-level window (the window itself when nothing has).
void PressKeyInFocus(CWnd& window, Key key);
// Makes the window's top-level window the active one; false on time-out.
bool Activate(CWnd& window);
// The id of the dialog's control holding the focus, or 0.
int FocusedItemId(CDialog& dialog);

// The menu bar as the user sees it, check marks brought up to date as an
// opening popup does.
struct MenuItemInfo {
    unsigned id = 0;
    std::string text;
    std::string shortcut;  // e.g. "F1"; empty without one
    bool checkable = false;
    bool checked = false;
};
struct MenuPopupInfo {
    std::string text;
    std::vector<MenuItemInfo> items;
};
std::vector<MenuPopupInfo> MenuBar(CWnd& frame);
// Picks the item as a click would and lets its command run; false when the
// frame has no item with that id.
bool TriggerMenuItem(CWnd& frame, unsigned id);

// What assistive technology reads of a control.
struct AccessibleInfo {
    std::string name;
    std::string description;
    std::string value;
    bool focusable = false;
    bool checkable = false;
    bool checked = false;
    bool mixed = false;  // checkable, neither checked nor unchecked
    std::string role;    // Qt's name of the role: "Button", "CheckBox", "StatusBar"...
    std::vector<std::string> actions;
    bool hasText = false;  // offers the text interface
    std::string text;
    std::vector<std::string> labelledBy;  // the names of its captions
};
AccessibleInfo Accessible(CWnd& control);
// The names of a window's children as assistive technology walks them.
std::vector<std::string> AccessibleChildren(CWnd& window);
// Runs an accessible action (e.g. "Press") and what it queues; false when
// the control has no such action.
bool DoAccessibleAction(CWnd& control, const std::string& action);
// Sets the control's value as an assistive tool does; false without a value.
bool SetAccessibleCurrentValue(CWnd& control, double value);

struct Image {
    int width = 0;
    int height = 0;
    std::vector<COLORREF> pixels;  // row by row
    COLORREF Pixel(int x, int y) const { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
    bool SavePng(const std::string& path) const;
};

// The window as it is on the screen, children included (repaints it).
Image Grab(CWnd& window);
// What a drawn control holds on its persistent image, without repainting.
Image ControlImage(CWnd& control);

// A text drawn by a control: the text, its rectangle (top-left corner and
// extent in the font it was drawn in), that font's em size and the clip.
struct DrawnText {
    std::string text;
    Rect rect;
    int pixels = 0;
    Rect clip;
};
// Draws a drawn control whole onto its image, as a paint does, and tells
// every text it drew.
std::vector<DrawnText> PaintNotingTexts(CWnd& control);

// A text that a plain control of a dialog shows (a static text, a push
// button, a static the template gives a text), measured in the control's
// font: what it needs and the room the control gives it. A static text
// wraps at blanks, so it needs the width of its longest line and the
// height of all its lines.
struct Caption {
    std::string text;
    Size needed;
    Size room;
    bool wraps = false;
};
std::vector<Caption> Captions(CWnd& dialog);

// How many of a drawn control's drawings were rasterised, not taken from
// the images it keeps.
int Rasterisations(CWnd& control);

// Lines stroked by Qt's own pen, as the canvas's pen rules name it, on a
// white image of the given size: what filling a stroke must match.
struct StrokedLine {
    Point from;
    Point to;
    int width = 1;
};
Image StrokeWithQtPen(Size size, COLORREF colour, const std::vector<StrokedLine>& lines);

// The floor of a repaint: an opaque child of a window that only copies a
// cached image of its size onto the screen, as fast as a control can be.
class BlitProbe {
public:
    BlitProbe(CWnd& parent, Rect rect);
    ~BlitProbe();
    BlitProbe(const BlitProbe&) = delete;
    BlitProbe& operator=(const BlitProbe&) = delete;
    // Repaints it now, as a control's redraw does.
    void Repaint();

private:
    struct Widget;
    struct Handle;
    std::unique_ptr<Handle> m_handle;  // gone with its parent, if that goes first
};

// Counts the paint events a window receives while it lives.
class PaintCounter {
public:
    explicit PaintCounter(CWnd& window);
    ~PaintCounter();
    PaintCounter(const PaintCounter&) = delete;
    PaintCounter& operator=(const PaintCounter&) = delete;
    int Count() const;

private:
    struct Filter;
    std::unique_ptr<Filter> m_filter;
};

}  // namespace fw::testing
