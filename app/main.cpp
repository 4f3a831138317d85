#include <cstdio>
#include <string>
#include <vector>

#include "app/CSfpApp.h"
#include "app/HelpFile.h"
#include "app/HelpFolder.h"
#include "app/Usage.h"
#include "discovery/CommandLine.h"
#include "framework/DisplayCheck.h"

namespace {

// A text on standard output; 1 when it could not be written.
int Print(const std::string& text)
{
    std::fputs(text.c_str(), stdout);
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}

// Where the help command will look for the help page.
std::string HelpPage()
{
    const auto folder = HelpFolder(fw::CWinApp::ProgramDir());
    return folder.empty() ? std::string("not found (the program's folder is unknown)") : (folder / kHelpFile).string();
}

}  // namespace

int main(int argc, char** argv)
{
    // --help and --version are answered before anything of Qt exists, so
    // they need no display and load no library.
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
    const CommandLineOptions options = ParseArguments(args);
    if (options.help)
        return Print(UsageText(HelpPage()));
    if (options.version)
        return Print(VersionText());
    // Qt would abort, with a core dump, where it finds no display.
    static constexpr const char* kNoDisplay =
        "cvs7316: no display; set DISPLAY or WAYLAND_DISPLAY, or run under xvfb-run";
    if (!fw::CanOpenDisplay()) {
        std::fprintf(stderr, "%s\n", kNoDisplay);
        return 1;
    }
    fw::EndQuietlyWithoutDisplay(kNoDisplay);

    CSfpApp app(argc, argv);
    return app.Run();
}
