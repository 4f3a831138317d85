#pragma once
// A round indicator lamp on an owner-drawn button; its colour is fixed for
// the life of the control and it looks the same in every button state.
#include "framework/Button.h"
#include "framework/Color.h"

class CLedButton final : public fw::CButton {
public:
    CLedButton(fw::COLORREF lamp, fw::COLORREF ground) : m_crLamp(lamp), m_crGround(ground) {}

    void DrawItem(int action, unsigned state, const fw::Rect& rect, fw::Canvas& canvas) override;

    fw::COLORREF m_crLamp;
    fw::COLORREF m_crGround;
};
