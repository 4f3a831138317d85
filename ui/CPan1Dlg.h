#pragma once
// The relay panel window: which card the panel drives and whether it is
// live, the eight relays of one bank, and the scroll bar through the banks.
// A child of the main window; it owns its controls and deletes them and
// itself when its window is gone.
#include <array>
#include <cstdint>
#include <memory>

#include "framework/Dialog.h"
#include "framework/FrameWnd.h"
#include "model/CPan1Obj.h"
#include "model/CPanelWnd.h"
#include "ui/CBitmapStatic.h"
#include "ui/CLedButton.h"
#include "ui/CRelayButton.h"
#include "ui/CTextDisplay.h"
#include "ui/PanelContext.h"

class CPan1Dlg final : public fw::CDialog, public CRelayPanelWnd {
public:
    // Creates the window at once (this runs OnInitDialog).
    CPan1Dlg(fw::CFrameWnd& parent, CPan1Obj& panel, PanelContext& context);
    ~CPan1Dlg() override;

    void DoDataExchange() override {}
    bool OnInitDialog() override;
    // Enter and Escape never close the panel.
    void OnOK() override {}
    void OnCancel() override {}
    void OnPaint(fw::Canvas& canvas) override;
    void OnHScroll(unsigned code, unsigned position, fw::CScrollBar* scrollBar) override;
    void OnLButtonDblClk(unsigned, fw::Point) override {}
    // With the focus on a relay: the arrows move it to a neighbour, Page Up
    // and Page Down, Home and End change the bank as the bar's own actions.
    bool OnKeyDown(unsigned key) override;

    // The states and labels of the model's bank into the buttons; no repaint.
    void ShowBank();
    // CRelayPanelWnd: new states for the buttons of the bank shown; no repaint.
    void UpdateRelayStates(const RelayStates& values) override;
    void DestroyWindow() override { fw::CWnd::DestroyWindow(); }

    fw::CScrollBar* BankScrollBar();

    CPan1Obj* m_pPan1Obj;
    std::unique_ptr<CTextDisplay> m_pHeader;
    std::unique_ptr<CLedButton> m_pLamp;
    std::unique_ptr<CTextDisplay> m_pAddressFrame;
    fw::COLORREF m_crBack = 0;
    std::unique_ptr<CBitmapStatic> m_pMakerLogo;
    std::unique_ptr<CBitmapStatic> m_pPnpLogo;
    std::unique_ptr<CTextDisplay> m_pAddress;
    std::unique_ptr<CTextDisplay> m_pRelayFrame;
    std::array<std::unique_ptr<CRelayButton>, kBankSize> m_pRelay;

protected:
    void PostNcDestroy() override;

private:
    void Refresh();
    // The panel's name, and the card it drives as the main window's
    // description.
    void DescribePanel();
    // The position of the relay holding the focus, or -1.
    int FocusedRelay() const;

    fw::CFrameWnd& m_parent;
    PanelContext& m_context;
};
