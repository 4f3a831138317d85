#pragma once
// A framed text field or panel: a face in the ground colour, a one-pixel
// edge in two colours (sunken or raised by their choice), one line of text
// centred. Users swap the edge colours directly for a raised look.
#include <string>

#include "framework/Canvas.h"
#include "framework/Static.h"

class CTextDisplay final : public fw::CStatic {
public:
    CTextDisplay(fw::COLORREF ground, fw::COLORREF text, fw::COLORREF topLeft, fw::COLORREF bottomRight,
                 const fw::FontSpec* font = nullptr);

    // Stores the text and repaints face and text at once, keeping the edges.
    void SetDisplayText(const std::string& text);
    void OnPaint(fw::Canvas& canvas) override;

    std::string m_strText;
    fw::COLORREF m_crGround;
    fw::COLORREF m_crText;
    fw::COLORREF m_crTopLeft;
    fw::COLORREF m_crBottomRight;
    const fw::FontSpec* m_pFont;

private:
    void DrawFace(fw::Canvas& canvas, const fw::Rect& face) const;
};
