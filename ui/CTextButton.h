#pragma once
// A flat push button with a two-pixel edge in two colours and one line of
// centred text that the owner may replace at any time; a dotted mark
// inside the edge shows the keyboard focus.
#include <string>

#include "framework/Button.h"
#include "framework/Canvas.h"

class CTextButton final : public fw::CButton {
public:
    CTextButton(fw::COLORREF ground, fw::COLORREF text, fw::COLORREF topLeft, fw::COLORREF bottomRight,
                const fw::FontSpec* font = nullptr);

    // Stores the text and redraws face and text at once, in the control font.
    void SetText(const std::string& text);
    void DrawItem(int action, unsigned state, const fw::Rect& rect, fw::Canvas& canvas) override;
    // Also tells the dialog, with no position and no key state.
    void OnLButtonDblClk(unsigned flags, fw::Point point) override;

    std::string m_strText;
    fw::COLORREF m_crGround;
    fw::COLORREF m_crText;
    fw::COLORREF m_crTopLeft;
    fw::COLORREF m_crBottomRight;
    const fw::FontSpec* m_pFont;

private:
    static fw::Rect FocusMarkRect(const fw::Rect& rect);
    void DrawFace(fw::Canvas& canvas, const fw::Rect& face) const;
};
