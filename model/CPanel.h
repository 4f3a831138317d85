#pragma once
// A panel: a model object that outlives its window and opens or closes it
// on demand. The window object belongs to the window system, never to the
// panel.
#include <cstdint>
#include <string>

#include "model/CPanelWnd.h"
#include "model/CSFPObject.h"
#include "model/PanelHost.h"
#include "model/PanelId.h"

class CPanel : public CSFPObject {
public:
    CPanel(std::string name, PanelHost& host, PanelId id = PanelId::Other);

    virtual void Spare();
    // Opens the panel's window; the base panel has none.
    virtual void ShowPanel();
    // Destroys the open window, if any, and forgets it.
    virtual void ClosePanel();
    virtual void OnTick();

    CPanelWnd* m_pWnd = nullptr;    // the open window, null while closed
    std::int32_t m_nPlacement = 0;  // where the window opens
    PanelId m_nId;                  // how commands look the panel up

protected:
    PanelHost& m_host;
};
