#include "ui/CBitmapStatic.h"

#include "framework/Bitmap.h"
#include "framework/Canvas.h"

void CBitmapStatic::OnPaint(fw::Canvas& canvas)
{
    if (m_crGround)
        canvas.FillRect(GetClientRect(), *m_crGround);
    else
        EraseBackground(canvas);
    canvas.DrawBitmap({0, 0}, fw::Bitmap::Load(m_nBitmapId));
}
