#pragma once
// Labels that leave a relay diagram whole. The geometry places the
// contacts by the label extents; with wide labels the contacts would run
// into each other or into the labels, so such a button draws its labels in
// a smaller size of the control font. Pure functions of the sizes.
#include <functional>
#include <string>

#include "framework/Canvas.h"
#include "framework/Rect.h"
#include "ui/RelayButtonGeometry.h"
#include "ui/TextSizeFit.h"

// The smallest em size labels are drawn at, in pixels.
inline constexpr int kSmallestLabelPixels = kSmallestTextPixels;

struct RelayLabelRects {
    fw::Rect com, nc, no;  // empty for an empty label
};

// Where the three texts lie: each label's top-left corner and extent.
RelayLabelRects LabelRects(const RelayButtonGeometry& geo, const RelayLabelExtents& labels);

// Two rectangles meet when they overlap or touch (no pixel lies between).
bool RectsMeet(const fw::Rect& a, const fw::Rect& b);

// True when no label meets a contact, no two contacts meet and every label
// lies wholly inside the client area.
bool DiagramIsWhole(int width, int height, const RelayLabelExtents& labels);

struct RelayLabelFit {
    int pixels = 0;  // em size of the labels' font
    RelayLabelExtents extents;
    friend bool operator==(const RelayLabelFit&, const RelayLabelFit&) = default;
};

// The control font when the diagram is whole with it; otherwise the
// largest smaller size down to kSmallestLabelPixels that makes it whole,
// or that smallest size when none does. measure(pixels) gives the three
// extents in the control font at that size.
RelayLabelFit FitRelayLabels(int width, int height, int controlPixels,
                             const std::function<RelayLabelExtents(int pixels)>& measure);

// The smallest size every relay of a panel may share; a label that needs
// less is shortened with "…" instead.
inline constexpr int kSmallestPanelLabelPixels = 8;

// The one label size of a panel: the largest from controlPixels down to
// kSmallestPanelLabelPixels at which the diagram of every channel 0 to
// channels - 1 is whole (measure(channel, pixels) gives its extents); the
// smallest when some never is. controlPixels when that is smaller still.
int PanelLabelPixels(int width, int height, int controlPixels, int channels,
                     const std::function<RelayLabelExtents(int channel, int pixels)>& measure);

// The labels as drawn at one size: as they are when the diagram is whole,
// otherwise shortened from the widest, a character at a time with "…" in
// its place, until it is (or nothing more can go).
struct ShownLabels {
    std::string com, nc, no;
    RelayLabelExtents extents;
    bool shortened = false;
};
ShownLabels ShortenToFit(int width, int height, std::string com, std::string nc, std::string no,
                         const std::function<fw::Size(const std::string&)>& measure);

// FitRelayLabels measured on a canvas; leaves the labels' font selected.
RelayLabelFit SelectLabelFont(fw::Canvas& canvas, int width, int height, const std::string& com, const std::string& nc,
                              const std::string& no);
