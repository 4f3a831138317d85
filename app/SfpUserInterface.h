#pragma once
// The program's desktop: Qt message boxes and cursor, the Select Instrument
// dialog for choices, and the fatal ending through the main window.
#include "framework/QtUserInterface.h"

class CSfpApp;

class SfpUserInterface final : public fw::QtUserInterface {
public:
    explicit SfpUserInterface(CSfpApp& app);

    int ChooseOne(const std::vector<std::string>& entries, std::string& chosen) override;
    void DestroyMainWindow() override;

private:
    CSfpApp& m_app;
};
