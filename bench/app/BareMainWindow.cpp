// The start-up benchmark's baseline: a bare Qt program that shows an empty
// main window of the panel's size and runs its message loop.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(402, 404);
    window.show();
    return QApplication::exec();
}
