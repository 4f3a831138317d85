#pragma once
// A relay panel window in a test frame, over the recording module and the
// relay model; the window is closed after each test.
#include <gtest/gtest.h>

#include <memory>

#include "UiTestSupport.h"
#include "ui/CPan1Dlg.h"

class RelayPanelFixture : public testing::Test {
protected:
    void SetUp() override
    {
        fw::testing::EnsureApplication();
        frame = std::make_unique<TestFrame>();
    }
    void TearDown() override
    {
        if (dialog && dialog->IsWindow())
            dialog->DestroyWindow();
    }
    // Opens the panel on the model as it stands now.
    CPan1Dlg& Open()
    {
        dialog = new CPan1Dlg(*frame, world.panel, world.context);  // deletes itself with its window
        world.panel.m_pWnd = dialog;
        fw::testing::ProcessEvents();
        return *dialog;
    }

    RelayWorld world;
    std::unique_ptr<TestFrame> frame;
    CPan1Dlg* dialog = nullptr;
};
