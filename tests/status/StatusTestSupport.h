#pragma once
// Shared pieces of the status panel and dialog tests: a frame to hold the
// panel, a module whose error query can time out as the live one does, the
// status panel object with a host that opens its window, and a way to act
// on a modal dialog while it runs.
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "FakeInstr.h"
#include "FakeUserInterface.h"
#include "framework/Canvas.h"
#include "framework/Dialog.h"
#include "framework/DialogTemplate.h"
#include "framework/FrameWnd.h"
#include "framework/TestDriver.h"
#include "framework/WindowStyles.h"
#include "model/CPanelList.h"
#include "model/CStatObj.h"
#include "model/PanelHost.h"
#include "res/Strings.h"
#include "ui/CStatDlg.h"
#include "ui/PanelContext.h"
#include "visa/visa.h"

class TestFrame final : public fw::CFrameWnd {
public:
    TestFrame()
    {
        fw::testing::EnsureApplication();  // a fixture's frame may come before SetUp
        Create("test", fw::WS_VISIBLE | fw::WS_CAPTION | fw::WS_SYSMENU, {40, 30, 442, 434}, nullptr);
    }
    bool OnCommand(unsigned) override { return false; }
};

// The error query of the live module on a time-out: no entry, its own
// "Time Out !" box after a device clear, and no exception. Any other
// status is recorded with the entry it comes with.
class ScriptedInstr final : public FakeInstr {
public:
    explicit ScriptedInstr(fw::UserInterface& ui) : m_ui(ui) {}

    void ErrorQuery(std::int32_t& code, std::string& message) override
    {
        if (errorQueryStatus == VI_ERROR_TMO) {
            calls.push_back("ErrorQuery");
            lastStatus = VI_ERROR_TMO;
            code = 0;
            message.clear();
            DeviceClear();
            m_ui.MessageBox(res::LoadString(res::IDS_TIMEOUT));
            return;
        }
        FakeInstr::ErrorQuery(code, message);
        lastStatus = errorQueryStatus;
    }

    ViStatus errorQueryStatus = VI_SUCCESS;  // what each error query records

private:
    fw::UserInterface& m_ui;
};

// The application's part: the status panel window opens in the frame.
class StatHost final : public PanelHost {
public:
    StatHost(fw::CFrameWnd& frame, PanelContext& context) : m_frame(frame), m_context(context) {}
    CRelayPanelWnd* CreateRelayPanelWnd(CPan1Obj&) override { return nullptr; }
    CPanelWnd* CreateStatusPanelWnd(CStatObj& panel) override
    {
        return new CStatDlg(m_frame, panel, m_context);  // deletes itself with its window
    }
    void SetShownPanel(int placement, CPanel* panel) override
    {
        if (placement == 0)
            shown = panel;
    }
    CPanel* shown = nullptr;

private:
    fw::CFrameWnd& m_frame;
    PanelContext& m_context;
};

struct StatusWorld {
    StatusWorld() { panels.AddTail(&panel); }
    ~StatusWorld() { panel.ClosePanel(); }

    CStatDlg* Window() const { return dynamic_cast<CStatDlg*>(panel.m_pWnd); }

    TestFrame frame;
    FakeUserInterface ui;
    ScriptedInstr instr{ui};
    CPanelList panels;
    PanelContext context{instr, panels, ui, {}, fw::RGB(0, 255, 0)};
    StatHost host{frame, context};
    CStatObj panel{host};
};

// The centre of a control, in its own client coordinates.
inline fw::Point Centre(const fw::CWnd& control)
{
    const fw::Rect r = control.GetClientRect();
    return {r.Width() / 2, r.Height() / 2};
}

// A small window of its own beside a modal dialog: it runs a script from
// its next paint, which the dialog's modal loop delivers, so the script acts
// on the running dialog (and ends it) from outside the dialog's own paint.
class ModalDriver final : public fw::CDialog {
public:
    explicit ModalDriver(fw::CWnd& parent) : fw::CDialog(Template())
    {
        Create(parent);
        ShowWindow(true);
        fw::testing::ProcessEvents();
    }
    // Call right before DoModal.
    void RunInModalLoop(std::function<void()> script)
    {
        m_script = std::move(script);
        Invalidate();
    }
    bool Ran() const { return m_ran; }

    void OnPaint(fw::Canvas& canvas) override
    {
        fw::CDialog::OnPaint(canvas);
        if (auto run = std::exchange(m_script, nullptr)) {
            m_ran = true;
            run();
        }
    }

private:
    static const fw::DialogTemplate& Template()
    {
        static constexpr fw::DialogTemplate kDriver{999, fw::WS_CAPTION, 0, 0, 20, 20, "driver", "", 8, {}};
        return kDriver;
    }
    std::function<void()> m_script;
    bool m_ran = false;
};
