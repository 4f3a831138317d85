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
class CWnd;
}

namespace fw::testing {

// Creates the Qt application once, with the program's dialog colours
// (light grey ground, black text).
void EnsureApplication();
void ProcessEvents();
// Waits until the window system shows the window (repaints reach the
// screen only then); false on time-out.
bool WaitExposed(CWnd& window);

void MousePress(CWnd& window, Point client);
void MouseMove(CWnd& window, Point client);
void MouseRelease(CWnd& window, Point client);
// Press and release at one point.
void Click(CWnd& window, Point client);
// A full double click: press, release, double-click, release.
void DoubleClick(CWnd& window, Point client);
// The double-click event alone: the second press of a double click.
void MouseDoubleClick(CWnd& window, Point client);

enum class Key { Escape, Enter, Space, Left, Right, Home, End, PageUp, PageDown };
// Press and release, sent to the window (unhandled keys go to its parents).
void PressKey(CWnd& window, Key key);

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
