#pragma once
// A desktop that answers nothing and shows nothing: for benchmarks, where
// recording would cost more than the work measured.
#include <string>
#include <vector>

#include "framework/UserInterface.h"

class NullUserInterface : public fw::UserInterface {
public:
    void MessageBox(const std::string&) override {}
    int ChooseOne(const std::vector<std::string>&, std::string&) override { return fw::IDCANCEL; }
    void BeginWaitCursor() override {}
    void EndWaitCursor() override {}
    void Beep() override {}
    void ShowHelpIndex(const std::string&) override {}
    void DestroyMainWindow() override {}
};
