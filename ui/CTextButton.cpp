#include "ui/CTextButton.h"

#include "framework/Dialog.h"
#include "ui/FacePainting.h"

CTextButton::CTextButton(fw::COLORREF ground, fw::COLORREF text, fw::COLORREF topLeft, fw::COLORREF bottomRight,
                         const fw::FontSpec* font)
    : m_crGround(ground), m_crText(text), m_crTopLeft(topLeft), m_crBottomRight(bottomRight), m_pFont(font)
{
}

void CTextButton::DrawFace(fw::Canvas& canvas, const fw::Rect& face) const
{
    DrawCentredFace(canvas, face, m_crGround, m_strText, m_crText);
}

void CTextButton::DrawItem(int, unsigned, const fw::Rect& rect, fw::Canvas& canvas)
{
    fw::CanvasStateSaver saved(canvas);
    canvas.SelectFont(m_pFont);
    const fw::Rect R = rect.Deflated(1);
    DrawTwoColourEdge(canvas, R, m_crTopLeft, m_crBottomRight);
    DrawFace(canvas, R.Deflated(1));
}

void CTextButton::SetText(const std::string& text)
{
    m_strText = text;
    const fw::Rect face = GetClientRect().Deflated(2);
    DrawNow([&](fw::Canvas& canvas) {
        canvas.SelectFont(nullptr);
        DrawFace(canvas, face);
    });
}

void CTextButton::OnLButtonDblClk(unsigned flags, fw::Point point)
{
    if (fw::CDialog* parent = GetParentDialog())
        parent->OnLButtonDblClk(0, {0, 0});
    fw::CButton::OnLButtonDblClk(flags, point);
}
