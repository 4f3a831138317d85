#pragma once
// What the panel objects need from the application: their windows, created
// as children of the main window, and the record of the panel shown.
class CPanel;
class CPan1Obj;
class CStatObj;
class CPanelWnd;
class CRelayPanelWnd;

class PanelHost {
public:
    virtual ~PanelHost() = default;
    // Opens the relay panel window on this panel (child of the main window).
    virtual CRelayPanelWnd* CreateRelayPanelWnd(CPan1Obj& panel) = 0;
    // Opens the status panel window on this panel (child of the main window).
    virtual CPanelWnd* CreateStatusPanelWnd(CStatObj& panel) = 0;
    // The application's m_pShownPanel[placement].
    virtual void SetShownPanel(int placement, CPanel* panel) = 0;
};

// The panel objects without windows, where nothing is ever drawn: a
// program with no display (cvs7316-ctl) and tests of the rules alone.
class NoPanelWindows final : public PanelHost {
public:
    CRelayPanelWnd* CreateRelayPanelWnd(CPan1Obj&) override { return nullptr; }
    CPanelWnd* CreateStatusPanelWnd(CStatObj&) override { return nullptr; }
    void SetShownPanel(int, CPanel*) override {}
};
