#pragma once
// Top-left corner of one line of text centred in a face; a text as wide
// (or as tall) as the face or more starts at 0 on that axis.
#include "framework/Rect.h"

inline fw::Point CentredTextOrigin(const fw::Rect& face, fw::Size text)
{
    const int w = face.right - face.left;
    const int h = face.bottom - face.top;
    return {text.cx < w ? face.left + (w - text.cx) / 2 : 0, text.cy < h ? face.top + (h - text.cy) / 2 : 0};
}
