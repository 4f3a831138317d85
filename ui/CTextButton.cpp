/*
 * Draws a push button's edge, face, text and focus mark, and lets the owner replace the text
 * without waiting for a paint. DrawItem paints everything from the stored colours and m_strText,
 * while SetText updates that string and repaints only the face. Both go through DrawFace, so the
 * faces they compute have to match.
 */
#include "ui/CTextButton.h"

#include "framework/Dialog.h"
#include "framework/OwnerDraw.h"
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

// The focus mark: one pixel inside the face, clear of the edges.
fw::Rect CTextButton::FocusMarkRect(const fw::Rect& rect)
{
    return rect.Deflated(3);
}

void CTextButton::DrawItem(int, unsigned state, const fw::Rect& rect, fw::Canvas& canvas)
{
    fw::CanvasStateSaver saved(canvas);
    canvas.SelectFont(m_pFont);
    const fw::Rect R = rect.Deflated(1);
    DrawTwoColourEdge(canvas, R, m_crTopLeft, m_crBottomRight);
    DrawFace(canvas, R.Deflated(1));
    if (state & fw::ODS_FOCUS)
        canvas.DrawFocusRect(FocusMarkRect(rect));
}

void CTextButton::SetText(const std::string& text)
{
    m_strText = text;
    const fw::Rect client = GetClientRect();
    // The same face DrawItem reaches by deflating twice: a 100 by 30 client gives 2, 2, 98, 28,
    // which leaves the edge untouched.
    const fw::Rect face = client.Deflated(2);
    // Filling the face wipes the focus mark, so a focused button needs it drawn again.
    const bool focused = (GetItemState() & fw::ODS_FOCUS) != 0;
    DrawNow([&](fw::Canvas& canvas) {
        canvas.SelectFont(nullptr);
        DrawFace(canvas, face);
        if (focused)
            canvas.DrawFocusRect(FocusMarkRect(client));
    });
    SetAccessibleValue(text);
}

void CTextButton::OnLButtonDblClk(unsigned flags, fw::Point point)
{
    if (fw::CDialog* parent = GetParentDialog())
        parent->OnLButtonDblClk(0, {0, 0});
    fw::CButton::OnLButtonDblClk(flags, point);
}
