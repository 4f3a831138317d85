#pragma once
// The application object: owns the Qt application, runs the start-up hook
// and then the message loop until the main window is gone.
#include <filesystem>
#include <memory>
#include <string>

#include "framework/Color.h"
#include "framework/Rect.h"

class QApplication;

namespace fw {

class CWnd;

class CWinApp {
public:
    CWinApp(int& argc, char** argv);
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // Start-up hook; the message loop runs only when it returns true and a
    // main window exists.
    virtual bool InitInstance() = 0;
    int Run();
    // Ends the message loop (once the main window is gone).
    static void QuitMessageLoop();

    // Ground and text colours of every dialog and message box.
    void SetDialogBkColor(COLORREF ground, COLORREF text);

    // The program's arguments joined by single blanks.
    const std::string& CommandLine() const { return m_commandLine; }

    // Folder of the executable: the program's data files live beside it.
    static std::filesystem::path ProgramDir();

    CWnd* m_pMainWnd = nullptr;

private:
    std::unique_ptr<QApplication> m_qapp;
    std::string m_commandLine;
};

// The primary screen's rectangle.
Rect DesktopRect();

// The colour table with the system colours of the current desktop theme.
COLORREF GetPanelColor(int index);
SystemColors CurrentSystemColors();

}  // namespace fw
