#pragma once
// A centred static text: one line centred across the control, at its top,
// on the dialog ground, as a template's centred text shows. Qt-free; the
// text comes from the template.
#include <string>

#include "framework/Canvas.h"
#include "framework/Static.h"

namespace fw {

class CCentredStatic final : public CStatic {
public:
    // text: the colour of the text (the dialog text colour of the program).
    explicit CCentredStatic(COLORREF text) : m_crText(text) {}

    void OnPaint(Canvas& canvas) override
    {
        EraseBackground(canvas);
        const std::string text = GetWindowText();
        if (text.empty())
            return;
        const Rect client = GetClientRect();
        // A text wider than the control overhangs both sides equally and is clipped.
        const int x = (client.Width() - canvas.GetTextExtent(text).cx) / 2;
        canvas.DrawText({x, 0}, text, m_crText, client);
    }

private:
    COLORREF m_crText;
};

}  // namespace fw
