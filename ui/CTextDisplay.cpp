/*
 * Paints a framed line of text and repaints it at once when the text changes. OnPaint draws edge
 * and face, SetDisplayText only the face, and both rely on DrawFace to choose the font. The result
 * of DrawFace decides whether a shrinking field gets a tooltip.
 */
#include "ui/CTextDisplay.h"

#include "ui/FacePainting.h"
#include "ui/TextSizeFit.h"

CTextDisplay::CTextDisplay(fw::COLORREF ground, fw::COLORREF text, fw::COLORREF topLeft, fw::COLORREF bottomRight,
                           const fw::FontSpec* font)
    : m_crGround(ground), m_crText(text), m_crTopLeft(topLeft), m_crBottomRight(bottomRight), m_pFont(font)
{
}

bool CTextDisplay::DrawFace(fw::Canvas& canvas, const fw::Rect& face) const
{
    if (m_bShrinkToFit && !m_pFont && !m_strText.empty()) {
        const LineFit fit = SelectLineFont(canvas, face, m_strText);
        DrawCentredFace(canvas, face, m_crGround, m_strText, m_crText);
        // Being whole is not enough: a text shrunk from 14 to 11 pixels returns false too, so it
        // still gets its tooltip.
        return fit.whole && fit.pixels == canvas.ControlFontPixels();
    }
    canvas.SelectFont(m_pFont);
    DrawCentredFace(canvas, face, m_crGround, m_strText, m_crText);
    return true;
}

void CTextDisplay::OnPaint(fw::Canvas& canvas)
{
    fw::CanvasStateSaver saved(canvas);
    const fw::Rect client = GetClientRect();
    // Half of each 2-pixel pen falls outside: the edges show one pixel wide.
    DrawTwoColourEdge(canvas, client, m_crTopLeft, m_crBottomRight);
    DrawFace(canvas, client.Deflated(1));
}

void CTextDisplay::SetDisplayText(const std::string& text)
{
    m_strText = text;
    const fw::Rect client = GetClientRect();
    // Equal edge colours let the fill cover the outline as well; otherwise it stays one pixel in
    // and the edge survives.
    const fw::Rect face = m_crTopLeft != m_crBottomRight ? client.Deflated(1) : client;
    bool shownWhole = true;
    DrawNow([&](fw::Canvas& canvas) { shownWhole = DrawFace(canvas, face); });
    SetAccessibleValue(text);
    if (m_bShrinkToFit)
        SetToolTipText(shownWhole ? std::string() : text);
}
