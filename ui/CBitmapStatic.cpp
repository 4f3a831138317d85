#include "ui/CBitmapStatic.h"

#include "framework/Bitmap.h"
#include "framework/Canvas.h"

void CBitmapStatic::OnPaint(fw::Canvas& canvas)
{
    // What the bitmap leaves uncovered shows the dialog ground, as erased.
    EraseBackground(canvas);
    canvas.DrawBitmap({0, 0}, fw::Bitmap::Load(m_nBitmapId));
}
