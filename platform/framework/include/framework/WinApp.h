#pragma once
// The application object: owns the Qt application, runs the start-up hook
// and then the message loop until the main window is gone.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/Color.h"
#include "framework/Rect.h"

class QApplication;

namespace fw {

class CWnd;

class CWinApp {
public:
    // The arguments are copied before the Qt application object exists, and
    // Qt is handed the program's name alone: the program's options are its
    // own, so Qt takes none of them away (-title, -style, ...) and no
    // argument meant as a file name changes how Qt runs.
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

    // The program's arguments after its name, exactly as given.
    const std::vector<std::string>& Arguments() const { return m_arguments; }

    // Folder of the executable: the program's data files live beside it.
    static std::filesystem::path ProgramDir();

    CWnd* m_pMainWnd = nullptr;

private:
    // Declared before the Qt application object, which keeps a reference
    // to the argument count and vector it was given.
    std::vector<std::string> m_arguments;
    std::string m_programName;
    int m_qtArgc = 1;
    char* m_qtArgv[2] = {nullptr, nullptr};
    std::unique_ptr<QApplication> m_qapp;
};

// The primary screen's rectangle.
Rect DesktopRect();
// The primary screen's area windows may use: the desktop without panels and docks.
Rect AvailableDesktopRect();

// The colour table with the system colours of the current desktop theme.
COLORREF GetPanelColor(int index);
SystemColors CurrentSystemColors();

}  // namespace fw
