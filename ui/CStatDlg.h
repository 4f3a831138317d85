#pragma once
// The status panel window: reads the card's error queue one entry at a
// time, its status byte, and sends the operation-complete query. A child of
// the main window; it owns its controls and deletes them and itself when
// its window is gone. OK and Cancel (Escape, Enter off a push button) keep
// the framework's meaning: the window hides and the panel stays open.
#include <memory>

#include "framework/CentredStatic.h"
#include "framework/Dialog.h"
#include "framework/FrameWnd.h"
#include "model/CPanelWnd.h"
#include "model/CStatObj.h"
#include "ui/CTextButton.h"
#include "ui/CTextDisplay.h"
#include "ui/PanelContext.h"

class CStatDlg final : public fw::CDialog, public CPanelWnd {
public:
    // Creates the window at once (this runs OnInitDialog).
    CStatDlg(fw::CFrameWnd& parent, CStatObj& panel, PanelContext& ctx);
    ~CStatDlg() override;

    void DoDataExchange() override {}
    bool OnInitDialog() override;
    void OnPaint(fw::Canvas& canvas) override;
    bool OnCommand(int id, int notifyCode) override;

    void OnReadErrorQueue();
    void OnReadStatusByte();
    void OnOpcQuery();

    // CPanelWnd
    void DestroyWindow() override { fw::CWnd::DestroyWindow(); }

    CStatObj* m_pPanel;  // the panel that opened this window; not owned
    std::unique_ptr<CTextDisplay> m_pTitle;
    std::unique_ptr<CTextDisplay> m_pErrorGroup;
    std::unique_ptr<CTextDisplay> m_pStatusGroup;
    std::unique_ptr<CTextDisplay> m_pErrorNumber;
    std::unique_ptr<CTextDisplay> m_pErrorMessage;
    std::unique_ptr<CTextButton> m_pStatusByte;

protected:
    void PostNcDestroy() override;

private:
    fw::CFrameWnd& m_parent;
    PanelContext& m_context;
    fw::CCentredStatic m_errorLabel;  // the template's centred "Error"
};
