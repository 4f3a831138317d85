#include "ui/CTextDisplay.h"

#include "ui/TextCentring.h"

CTextDisplay::CTextDisplay(fw::COLORREF ground, fw::COLORREF text, fw::COLORREF topLeft, fw::COLORREF bottomRight,
                           const fw::FontSpec* font)
    : m_crGround(ground), m_crText(text), m_crTopLeft(topLeft), m_crBottomRight(bottomRight), m_pFont(font)
{
}

void CTextDisplay::DrawFace(fw::Canvas& canvas, const fw::Rect& face) const
{
    canvas.FillRect(face, m_crGround);
    if (m_strText.empty())
        return;
    canvas.SelectFont(m_pFont);
    const fw::Point at = CentredTextOrigin(face, canvas.GetTextExtent(m_strText));
    canvas.DrawText(at, m_strText, m_crText, face);
}

void CTextDisplay::OnPaint(fw::Canvas& canvas)
{
    fw::CanvasStateSaver saved(canvas);
    const fw::Rect client = GetClientRect();
    const int W = client.Width();
    const int H = client.Height();
    // Half of each 2-pixel pen falls outside: the edges show one pixel wide.
    canvas.SelectPen({m_crTopLeft, 2});
    canvas.MoveTo({0, H});
    canvas.LineTo({0, 0});
    canvas.LineTo({W, 0});
    canvas.SelectPen({m_crBottomRight, 2});
    canvas.LineTo({W, H});
    canvas.LineTo({0, H});
    DrawFace(canvas, client.Deflated(1));
}

void CTextDisplay::SetDisplayText(const std::string& text)
{
    m_strText = text;
    const fw::Rect client = GetClientRect();
    const fw::Rect face = m_crTopLeft != m_crBottomRight ? client.Deflated(1) : client;
    DrawNow([&](fw::Canvas& canvas) { DrawFace(canvas, face); });
}
