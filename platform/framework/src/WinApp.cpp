#include "framework/WinApp.h"

#include <QApplication>
#include <QPalette>
#include <QScreen>

#include <unistd.h>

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

std::string JoinArguments(int argc, char** argv)
{
    std::string text;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            text += ' ';
        text += argv[i];
    }
    return text;
}

}  // namespace

CWinApp::CWinApp(int& argc, char** argv)
    : m_qapp(std::make_unique<QApplication>(argc, argv)), m_commandLine(JoinArguments(argc, argv))
{
    QApplication::setQuitOnLastWindowClosed(false);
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
    p.setColor(QPalette::Button, ToQColor(ground));
    p.setColor(QPalette::ButtonText, ToQColor(text));
    QApplication::setPalette(p);
}

std::filesystem::path CWinApp::ProgramDir()
{
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return {};
    return exe.parent_path();
}

Rect DesktopRect()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {0, 0, 1024, 768};
    const QRect g = screen->geometry();
    return {g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
}

SystemColors CurrentSystemColors()
{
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
