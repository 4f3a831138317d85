/*
 * Draws the lamp in layers, each over the last: ground, highlighted disc, shadow arc, then the
 * coloured lamp in the middle.
 */
#include "ui/CLedButton.h"

#include "framework/Canvas.h"
#include "framework/WinApp.h"
#include "ui/LedGeometry.h"

void CLedButton::DrawItem(int, unsigned, const fw::Rect& rect, fw::Canvas& canvas)
{
    // Puts the canvas's pen and brush back when drawing ends, as several are selected below.
    fw::CanvasStateSaver saved(canvas);
    const LedGeometry geo = ComputeLedGeometry(rect);
    const fw::COLORREF face = fw::GetPanelColor(fw::kButtonFace);
    canvas.FillRect(rect, m_crGround);
    canvas.SelectPen({fw::GetPanelColor(fw::kButtonHighlight), 1});
    canvas.SelectBrush({face});
    canvas.Ellipse(geo.square);
    canvas.SelectPen({fw::GetPanelColor(fw::kButtonShadow), 1});
    canvas.Arc(geo.square, geo.arcStart, geo.arcEnd);
    canvas.SelectPen({face, 1});
    canvas.SelectBrush({m_crLamp});
    canvas.Ellipse(geo.lamp);
}
