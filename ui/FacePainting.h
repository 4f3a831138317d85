#pragma once
// Drawing shared by the flat text controls: a two-colour edge and a face
// with one line of centred text.
#include <string>

#include "framework/Canvas.h"
#include "framework/Rect.h"

// Top-left corner of one line of text centred in a face; a text as wide
// (or as tall) as the face or more starts at 0 on that axis.
inline fw::Point CentredTextOrigin(const fw::Rect& face, fw::Size text)
{
    const int w = face.right - face.left;
    const int h = face.bottom - face.top;
    return {text.cx < w ? face.left + (w - text.cx) / 2 : 0, text.cy < h ? face.top + (h - text.cy) / 2 : 0};
}

// Left and top edges in one colour, right and bottom in the other, with a
// 2-pixel pen along the outline's corners.
inline void DrawTwoColourEdge(fw::Canvas& canvas, const fw::Rect& outline, fw::COLORREF topLeft,
                              fw::COLORREF bottomRight)
{
    canvas.SelectPen({topLeft, 2});
    canvas.MoveTo({outline.left, outline.bottom});
    canvas.LineTo({outline.left, outline.top});
    canvas.LineTo({outline.right, outline.top});
    canvas.SelectPen({bottomRight, 2});
    canvas.LineTo({outline.right, outline.bottom});
    canvas.LineTo({outline.left, outline.bottom});
}

// Fills the face and centres the text in it, clipped to the face, in the
// font the canvas holds.
inline void DrawCentredFace(fw::Canvas& canvas, const fw::Rect& face, fw::COLORREF ground, const std::string& text,
                            fw::COLORREF textColour)
{
    canvas.FillRect(face, ground);
    if (text.empty())
        return;
    canvas.DrawText(CentredTextOrigin(face, canvas.GetTextExtent(text)), text, textColour, face);
}
