#pragma once
// What the panel windows reach beyond their model: the switch module, the
// panel list, the desktop, the switching service every relay switch goes
// through, the repaint of the panel shown, and the lamp colour of the
// module found. The application owns the one instance.
#include <functional>

#include "framework/Color.h"
#include "framework/UserInterface.h"
#include "instr/CInstr.h"
#include "model/CPanelList.h"
#include "switching/SwitchService.h"

struct PanelContext {
    CInstr& instr;
    CPanelList& panels;
    fw::UserInterface& ui;
    std::function<void()> refreshShownPanel;  // invalidate and repaint the shown panel's window now
    fw::COLORREF crInstr;                     // green for a live card, dark grey for the non-live panel
    SwitchService* switching = nullptr;       // every relay switch; set wherever relays are shown
    int relayLabelPixels = 0;                 // the one label size of the relays; 0 until their first drawing
};

// Whether the panel drives a card (the lamp is lit).
inline bool IsLivePanel(const PanelContext& context)
{
    return context.crInstr != fw::PanelColor(fw::kDarkGrey, {});
}
