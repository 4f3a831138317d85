/*
 * Paints the ground first and the bitmap over it, loading the bitmap again only when its id has
 * changed.
 */
#include "ui/CBitmapStatic.h"

#include "framework/Canvas.h"

void CBitmapStatic::OnPaint(fw::Canvas& canvas)
{
    if (m_crGround)
        canvas.FillRect(GetClientRect(), *m_crGround);
    else
        EraseBackground(canvas);
    if (m_bitmap.IsNull() || m_bitmap.Id() != m_nBitmapId)
        m_bitmap = fw::Bitmap::Load(m_nBitmapId);
    canvas.DrawBitmap({0, 0}, m_bitmap);
}
