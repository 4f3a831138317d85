/*
 * Runs a callback in a forked child that loads the library itself, so changes to the environment
 * and to library state stay out of the test process. The child sends its standard error into a
 * pipe and leaves with the callback's result as its exit code. The parent collects that text until
 * the pipe closes or the time limit passes, then reaps the child and reports the outcome.
 */
#include "FreshLibrary.h"

#include <dlfcn.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace {

[[noreturn]] void RunChild(int errorPipe, const std::vector<std::pair<std::string, std::string>>& environment,
                           const std::function<int(const VisaEntryPoints&)>& body, const std::string& library)
{
    dup2(errorPipe, STDERR_FILENO);
    close(errorPipe);
    // The defaults are set before the caller's list is applied, so an entry for the same name
    // wins. An empty value in that list removes the variable instead of setting it to an empty
    // string.
    setenv("VISA_SIM_BENCH", "builtin", 1);  // unless the case asks for another bench, or none
    unsetenv("VISA_SIM_STATE");
    for (const auto& [name, value] : environment)
        value.empty() ? unsetenv(name.c_str()) : setenv(name.c_str(), value.c_str(), 1);
    // RTLD_NOW makes unresolved symbols fail here, with a message, and not in the middle of the
    // callback.
    void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        std::fprintf(stderr, "dlopen: %s\n", dlerror());
        _exit(100);
    }
    VisaEntryPoints api;
    api.openDefaultRM = reinterpret_cast<decltype(api.openDefaultRM)>(dlsym(handle, "viOpenDefaultRM"));
    api.findRsrc = reinterpret_cast<decltype(api.findRsrc)>(dlsym(handle, "viFindRsrc"));
    api.open = reinterpret_cast<decltype(api.open)>(dlsym(handle, "viOpen"));
    api.write = reinterpret_cast<decltype(api.write)>(dlsym(handle, "viWrite"));
    api.close = reinterpret_cast<decltype(api.close)>(dlsym(handle, "viClose"));
    api.library = handle;
    const int code = body(api);
    dlclose(handle);
    std::fflush(stderr);
    // _exit skips the exit handlers and static destructors inherited from the test process, which
    // must not run a second time in the child.
    _exit(code);
}

}  // namespace

ChildOutcome RunWithFreshLibrary(const std::vector<std::pair<std::string, std::string>>& environment,
                                 const std::function<int(const VisaEntryPoints&)>& body,
                                 std::chrono::milliseconds limit, const std::string& library)
{
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    // Output still buffered at the fork would exist in both processes and could be printed twice.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        RunChild(fds[1], environment, body, library);
    }
    // While the parent held this write end open, read would never report the end of the pipe, even
    // after the child had gone.
    close(fds[1]);
    ChildOutcome outcome;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        pollfd p{fds[0], POLLIN, 0};
        // On a timeout or an interrupted wait the loop goes round again, and the deadline check
        // above decides whether to stop.
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0)
            continue;
        char buffer[4096];
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0) {
            outcome.finished = true;  // the child closed its end: it has ended
            break;
        }
        outcome.standardError.append(buffer, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    // An overdue child has to be killed first, or waitpid would block for as long as it runs.
    if (!outcome.finished)
        kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // A child ended by a signal closes the pipe as well, so finished is withdrawn unless it exited
    // by itself. Crashes and timeouts thus look alike to the caller.
    if (outcome.finished && WIFEXITED(status))
        outcome.exitCode = WEXITSTATUS(status);
    else
        outcome.finished = false;
    return outcome;
}
