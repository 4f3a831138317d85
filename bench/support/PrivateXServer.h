/*
 * Starts an Xvfb child process and hands its display name to the caller, with pipe, clock and PATH
 * helpers beside it. The constructor spawns the server with a pipe as its descriptor 3, then
 * blocks in ReadLine until the display number arrives or ten seconds pass. Failure to start throws
 * only when the pipe cannot be made; otherwise it shows as an empty display name.
 */
#pragma once
// A private X server for the benchmarks that measure under X: Xvfb on a
// display it picks itself (-displayfd), stopped by its process id when the
// object goes. Also the small POSIX pieces the start-up benchmark shares.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <stdexcept>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace benchsupport {

// Monotonic, so setting the wall clock does not move a deadline computed from it.
inline long long NowNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// A pipe whose ends close themselves.
struct Pipe {
    int fd[2] = {-1, -1};
    Pipe()
    {
        if (pipe2(fd, O_CLOEXEC) != 0)
            throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
    }
    ~Pipe()
    {
        for (int f : fd)
            if (f >= 0)
                close(f);
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    // The parent must drop its copy once the child has its own, or a child that dies early would
    // give no end of file. The -1 keeps the destructor from closing the number twice.
    void CloseWriteEnd()
    {
        close(fd[1]);
        fd[1] = -1;
    }
};

// One line from fd, read at most until the deadline; empty on time-out.
inline std::string ReadLine(int fd, long long deadlineNs)
{
    std::string line;
    char c = 0;
    while (line.empty() || line.back() != '\n') {
        // Recomputed for each byte, so slow output cannot stretch the deadline; less than 1 ms
        // left truncates to 0 and counts as time-out.
        const int left = int((deadlineNs - NowNs()) / 1000000);
        pollfd p{fd, POLLIN, 0};
        if (left <= 0 || poll(&p, 1, left) <= 0)
            return {};
        // End of file or a read error returns what has arrived so far, without a newline.
        if (read(fd, &c, 1) != 1)
            return line;
        line.push_back(c);
    }
    return line;
}

inline bool XvfbInstalled()
{
    const char* path = std::getenv("PATH");
    const std::string dirs = path ? path : "/usr/bin";
    std::size_t from = 0;
    while (from <= dirs.size()) {
        // The last entry has no colon, so the string's size stands in for npos: "/bin:/usr/bin"
        // gives ends 4 and 13, then from is 14 and the loop stops.
        const std::size_t to = std::min(dirs.find(':', from), dirs.size());
        if (access((dirs.substr(from, to - from) + "/Xvfb").c_str(), X_OK) == 0)
            return true;
        from = to + 1;
    }
    return false;
}

class PrivateXServer {
public:
    PrivateXServer()
    {
        constexpr int kDisplayFd = 3;
        Pipe displayFd;
        char prog[] = "Xvfb", a1[] = "-displayfd", a2[] = "3", a3[] = "-screen", a4[] = "0", a5[] = "1024x768x24",
             a6[] = "-nolisten", a7[] = "tcp", a8[] = "-noreset";  // no reset between programs
        char* argv[] = {prog, a1, a2, a3, a4, a5, a6, a7, a8, nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The duplicate loses close-on-exec and survives into Xvfb; the number must match the "3"
        // in a2.
        posix_spawn_file_actions_adddup2(&actions, displayFd.fd[1], kDisplayFd);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        const int spawned = posix_spawnp(&m_pid, "Xvfb", &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) {
            m_pid = -1;
            return;
        }
        displayFd.CloseWriteEnd();
        const std::string line = ReadLine(displayFd.fd[0], NowNs() + 10000 * 1000000LL);
        // "7\n" passes and becomes ":7". On a bad line m_pid stays set, so the destructor still
        // stops the process.
        if (line.empty() || line.find_first_not_of("0123456789\n") != std::string::npos)
            return;
        char display[32];
        std::snprintf(display, sizeof display, ":%d", std::atoi(line.c_str()));
        m_display = display;
    }
    ~PrivateXServer()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            // Reaps the child, blocking until it has exited.
            waitpid(m_pid, nullptr, 0);
        }
    }
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;
    // Empty when the server did not start.
    const std::string& Display() const { return m_display; }

private:
    pid_t m_pid = -1;
    std::string m_display;
};

}  // namespace benchsupport
