/*
 * Starts the Qt application, runs the event loop and reports screen areas and palette colours. Run
 * enters the loop only if InitInstance succeeds and leaves a live main window; otherwise it
 * returns 0. Closing the last window does not end the loop, QuitMessageLoop does.
 */
#include "framework/WinApp.h"

#include <QApplication>
#include <QPalette>
#include <QScreen>

#include <unistd.h>

#include "Accessibility.h"
#include "framework/ProgramDir.h"
#include "framework/Wnd.h"

namespace fw {
namespace {

QColor ToQColor(COLORREF c)
{
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}
COLORREF FromQColor(const QColor& c)
{
    return RGB(std::uint8_t(c.red()), std::uint8_t(c.green()), std::uint8_t(c.blue()));
}

std::vector<std::string> CopyArguments(int argc, char** argv)
{
    std::vector<std::string> args;
    // Starts at 1 to leave out the program name, and stops early at a null entry.
    for (int i = 1; i < argc && argv[i]; ++i)
        args.emplace_back(argv[i]);
    return args;
}

}  // namespace

CWinApp::CWinApp(int& argc, char** argv)
    : m_arguments(CopyArguments(argc, argv)), m_programName(argc > 0 && argv[0] ? argv[0] : "cvs7316")
{
    // Qt keeps pointing into m_programName, so that string must not change or go away while the
    // application exists.
    m_qtArgv[0] = m_programName.data();
    m_qapp = std::make_unique<QApplication>(m_qtArgc, m_qtArgv);
    QApplication::setQuitOnLastWindowClosed(false);
    InstallAccessibility();
}

CWinApp::~CWinApp() = default;

int CWinApp::Run()
{
    if (!InitInstance())
        return 0;
    if (!m_pMainWnd || !m_pMainWnd->IsWindow())
        return 0;  // the main window went away during start-up
    return QApplication::exec();
}

void CWinApp::QuitMessageLoop()
{
    QCoreApplication::exit(0);
}

void CWinApp::SetDialogBkColor(COLORREF ground, COLORREF text)
{
    QPalette p = QApplication::palette();
    p.setColor(QPalette::Window, ToQColor(ground));
    p.setColor(QPalette::WindowText, ToQColor(text));
    // CurrentSystemColors reads the button colour back, so this also feeds GetPanelColor.
    p.setColor(QPalette::Button, ToQColor(ground));
    p.setColor(QPalette::ButtonText, ToQColor(text));
    QApplication::setPalette(p);
}

std::filesystem::path CWinApp::ProgramDir()
{
    return fw::ProgramDir();
}

Rect DesktopRect()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {0, 0, 1024, 768};
    const QRect g = screen->geometry();
    // Right and bottom are exclusive: a screen 1920 wide at 0 gives 1920, where QRect::right()
    // would say 1919.
    return {g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
}

Rect AvailableDesktopRect()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return DesktopRect();
    const QRect g = screen->availableGeometry();
    return {g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
}

SystemColors CurrentSystemColors()
{
    // May be called before the application exists; the defaults are returned then.
    if (!QApplication::instance())
        return {};
    const QPalette p = QApplication::palette();
    return {FromQColor(p.color(QPalette::Dark)), FromQColor(p.color(QPalette::Light)),
            FromQColor(p.color(QPalette::Button))};
}

COLORREF GetPanelColor(int index)
{
    return PanelColor(index, CurrentSystemColors());
}

}  // namespace fw
