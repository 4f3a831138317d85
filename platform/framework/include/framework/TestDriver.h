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
