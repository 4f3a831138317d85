#include "ui/CTextButton.h"

#include "framework/Dialog.h"
#include "ui/TextCentring.h"

CTextButton::CTextButton(fw::COLORREF ground, fw::COLORREF text, fw::COLORREF topLeft, fw::COLORREF bottomRight,
                         const fw::FontSpec* font)
    : m_crGround(ground), m_crText(text), m_crTopLeft(topLeft), m_crBottomRight(bottomRight), m_pFont(font)
{
}

void CTextButton::DrawFace(fw::Canvas& canvas, const fw::Rect& face) const
{
    canvas.FillRect(face, m_crGround);
    if (m_strText.empty())
        return;
    const fw::Point at = CentredTextOrigin(face, canvas.GetTextExtent(m_strText));
    canvas.DrawText(at, m_strText, m_crText, face);
}

void CTextButton::DrawItem(int, unsigned, const fw::Rect& rect, fw::Canvas& canvas)
{
    fw::CanvasStateSaver saved(canvas);
    canvas.SelectFont(m_pFont);
    const fw::Rect R = rect.Deflated(1);
    canvas.SelectPen({m_crTopLeft, 2});
    canvas.MoveTo({R.left, R.bottom});
    canvas.LineTo({R.left, R.top});
    canvas.LineTo({R.right, R.top});
    canvas.SelectPen({m_crBottomRight, 2});
    canvas.LineTo({R.right, R.bottom});
    canvas.LineTo({R.left, R.bottom});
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
