// Starts the real application offscreen on the built-in bench up to the
// shown main window with its relay panel, prints its resident memory and
// exits: the measured unit of the start-up benchmark.
#include <QApplication>
#include <QWidget>

#include <cstdio>
#include <fstream>
#include <string>

#include "app/CMainWnd.h"
#include "app/CSfpApp.h"

namespace {

long ResidentKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

}  // namespace

int main(int argc, char** argv)
{
    const bool bare = argc > 1 && std::string(argv[1]) == "--bare";
    if (bare) {
        // The baseline: a bare Qt program showing an empty window.
        QApplication qapp(argc, argv);
        QWidget w;
        w.resize(402, 404);
        w.show();
        QApplication::processEvents();
        std::printf("rss_kb %ld\n", ResidentKilobytes());
        return 0;
    }
    int appArgc = 1;
    CSfpApp app(appArgc, argv);
    app.InitInstance();
    QApplication::processEvents();
    std::printf("rss_kb %ld\n", ResidentKilobytes());
    return app.MainWnd() ? 0 : 1;
}
