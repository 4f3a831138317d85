#pragma once
// A framed text field or panel: a face in the ground colour, a one-pixel
// edge in two colours (sunken or raised by their choice), one line of text
// centred. Users swap the edge colours directly for a raised look. A field
// whose texts may outgrow it shrinks them instead (see m_bShrinkToFit).
#include <string>

#include "framework/Canvas.h"
#include "framework/Static.h"

class CTextDisplay final : public fw::CStatic {
public:
    CTextDisplay(fw::COLORREF ground, fw::COLORREF text, fw::COLORREF topLeft, fw::COLORREF bottomRight,
                 const fw::FontSpec* font = nullptr);

    // Stores the text and repaints face and text at once, keeping the edges.
    // A text shrunk or cut gets the whole of it as the field's tooltip.
    void SetDisplayText(const std::string& text);
    void OnPaint(fw::Canvas& canvas) override;

    std::string m_strText;
    fw::COLORREF m_crGround;
    fw::COLORREF m_crText;
    fw::COLORREF m_crTopLeft;
    fw::COLORREF m_crBottomRight;
    const fw::FontSpec* m_pFont;
    // A text in the control font too wide for the field is drawn in the
    // largest smaller size of it that shows it whole (never below
    // kSmallestTextPixels), as the relay labels are; a fitting text draws
    // as ever.
    bool m_bShrinkToFit = false;

private:
    // False when a field that shrinks its texts could not draw this one
    // whole in the control font's own size.
    bool DrawFace(fw::Canvas& canvas, const fw::Rect& face) const;
};
