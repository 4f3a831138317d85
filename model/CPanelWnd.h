#pragma once
// A panel's window as the model sees it. The ui layer implements these; the
// model only closes a window and hands the relay window new states.
#include "model/Channels.h"

class CPanelWnd {
public:
    virtual ~CPanelWnd() = default;
    // Destroys the window; the window object deletes itself.
    virtual void DestroyWindow() = 0;
};

class CRelayPanelWnd : public CPanelWnd {
public:
    // Redraws the relay buttons of the bank shown from these states, by
    // channel index; negative entries are left as drawn.
    virtual void UpdateRelayStates(const RelayStates& values) = 0;
};
