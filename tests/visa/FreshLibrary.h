// Runs a piece of test code against a freshly loaded libvisa in a child
// process, with its own environment, under a time limit, and hands back
// what it printed on standard error. A library that hangs (a FIFO as the
// bench file) is killed at the limit instead of hanging the test.
#pragma once

#include "visa/visa.h"

#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

struct VisaEntryPoints {
    decltype(&viOpenDefaultRM) openDefaultRM = nullptr;
    decltype(&viFindRsrc) findRsrc = nullptr;
    decltype(&viOpen) open = nullptr;
    decltype(&viWrite) write = nullptr;
    decltype(&viClose) close = nullptr;
    void* library = nullptr;  // for dlsym of the other entry points
};

struct ChildOutcome {
    bool finished = false;  // false: killed at the time limit
    int exitCode = -1;
    std::string standardError;
};

// The child runs on the built-in bench unless `environment` names another
// VISA_SIM_BENCH; a name given an empty value is unset. `body` runs in the child with the library loaded and returns
// its exit code; the library is unloaded after it (so the state dump runs).
// `library` is the file loaded: by name on the loader path, or a path.
ChildOutcome RunWithFreshLibrary(const std::vector<std::pair<std::string, std::string>>& environment,
                                 const std::function<int(const VisaEntryPoints&)>& body,
                                 std::chrono::milliseconds limit = std::chrono::seconds(10),
                                 const std::string& library = "libvisa.so.0");
