#pragma once
// An application for panel tests: creates fake windows that log their
// refreshes and their destruction, and records the shown-panel calls.
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "model/CPan1Obj.h"
#include "model/CStatObj.h"
#include "model/PanelHost.h"

struct WindowLog {
    int created = 0;
    int destroyed = 0;
    std::vector<RelayStates> refreshes;
    RelayStates statesAtOpen{};  // the model the last relay window opened on
};

// Deletes itself when destroyed, as the real windows do.
class FakeStatusWnd : public CPanelWnd {
public:
    explicit FakeStatusWnd(WindowLog& log) : m_log(log) { ++m_log.created; }
    void DestroyWindow() override
    {
        ++m_log.destroyed;
        delete this;
    }

private:
    WindowLog& m_log;
};

class FakeRelayWnd : public CRelayPanelWnd {
public:
    FakeRelayWnd(WindowLog& log, const CPan1Obj& panel) : m_log(log)
    {
        ++m_log.created;
        m_log.statesAtOpen = panel.m_nState;
    }
    void DestroyWindow() override
    {
        ++m_log.destroyed;
        delete this;
    }
    void UpdateRelayStates(const RelayStates& values) override { m_log.refreshes.push_back(values); }

private:
    WindowLog& m_log;
};

class FakePanelHost : public PanelHost {
public:
    CRelayPanelWnd* CreateRelayPanelWnd(CPan1Obj& panel) override { return new FakeRelayWnd(relay, panel); }
    CPanelWnd* CreateStatusPanelWnd(CStatObj&) override { return new FakeStatusWnd(status); }
    void SetShownPanel(int placement, CPanel* panel) override { shown.emplace_back(placement, panel); }

    WindowLog relay;
    WindowLog status;
    std::vector<std::pair<int, CPanel*>> shown;
};
