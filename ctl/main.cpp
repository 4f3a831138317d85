// cvs7316-ctl: the R7316 from a shell, with the panel's discovery, labels,
// setups, interlocks and switching rules, and no display.
#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "ctl/ConsoleUserInterface.h"
#include "ctl/CtlOptions.h"
#include "ctl/CtlRun.h"
#include "ctl/CtlUsage.h"
#include "discovery/DriverFolder.h"
#include "framework/ProgramDir.h"

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
    const CtlParse parse = ParseCtlArguments(args);
    if (!parse.error.empty()) {
        std::cerr << kCtlPrefix << parse.error << "\nTry 'cvs7316-ctl --help' for more information." << std::endl;
        // A script that asked for JSON gets a document even now.
        if (std::find(args.begin(), args.end(), "--json") != args.end()) {
            RunReport run;
            run.errors.push_back(parse.error);
            run.exitStatus = kExitUsage;
            WriteJson(std::cout, run);
        }
        return kExitUsage;
    }
    if (parse.options.help || parse.options.version) {
        std::cout << (parse.options.help ? CtlUsageText() : CtlVersionText()) << std::flush;
        return std::cout ? kExitOk : kExitFailed;
    }
    // The driver as the panel finds it: the loader's path first, then the
    // private folder beside the program.
    fw::SystemLibraryLoader loader({DriverFolder(fw::ProgramDir())});
    const RunReport run = RunCtl(parse.options, std::cout, std::cerr, loader);
    std::cout.flush();
    // Output that could not be written (a full disk, a closed pipe) is a failure.
    if (!std::cout && run.exitStatus == kExitOk)
        return kExitFailed;
    return run.exitStatus;
}
