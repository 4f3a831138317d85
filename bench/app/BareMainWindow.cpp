// The start-up benchmark's baselines: a bare Qt program that shows an empty
// main window of the panel's size and runs its message loop; with --menu
// its menu bar holds one menu, so the window draws a text (and loads the
// fonts) as the program's does.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

#include <cstring>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    if (argc > 1 && std::strcmp(argv[1], "--menu") == 0)
        window.menuBar()->addMenu(QStringLiteral("&System"));
    window.resize(402, 404);
    window.show();
    return QApplication::exec();
}
