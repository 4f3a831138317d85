/*
 * Runs the processes and ports that the LAN tests need. The server is started with its standard
 * output on a pipe and its standard error in a temporary log file; the constructor returns once
 * "ready" is read, or when starting fails or takes too long. Later calls read the log to find out
 * ports and events, and stopping goes through a signal and a timed wait. Beside it stand a helper
 * that makes sure rpcbind answers and a port that never completes a connection.
 */
#include "ServerProcess.h"

#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace lantest {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Tells whether a local port accepts a connection within the wait. The socket is non-blocking so
// that the wait, and not the kernel's own time-out, sets the limit.
bool Answers(unsigned short port, milliseconds wait)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(port);
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0;
    if (!ok && errno == EINPROGRESS) {
        pollfd p{fd, POLLOUT, 0};
        int error = 0;
        socklen_t length = sizeof error;
        // poll reports a failed connect as writable too, so SO_ERROR has to be read to tell it
        // from success.
        ok = ::poll(&p, 1, static_cast<int>(wait.count())) == 1 &&
             ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
    }
    ::close(fd);
    return ok;
}

// Starts args[0], which must be a path as PATH is not searched, and returns its pid or -1. A
// descriptor of -1 leaves that stream shared with this process.
pid_t Spawn(const std::vector<std::string>& args, const std::map<std::string, std::string>& extraEnv, int out, int err)
{
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> envText;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        // Compares the part before '=', so an inherited "A=1" is left out when extraEnv sets A,
        // and no name appears twice.
        if (!extraEnv.count(entry.substr(0, entry.find('='))))
            envText.push_back(entry);
    }
    for (const auto& [k, v] : extraEnv)
        envText.push_back(k + "=" + v);
    // The pointers are taken only now that envText is complete: adding a string could move the
    // others and leave them dangling.
    std::vector<char*> envp;
    for (std::string& e : envText)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (out >= 0)
        posix_spawn_file_actions_adddup2(&actions, out, 1);
    if (err >= 0)
        posix_spawn_file_actions_adddup2(&actions, err, 2);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Returns the raw wait status, or -1 if the process is still running at the deadline or can't be
// waited for. Any other value means it has been reaped, and its pid must not be used again.
int WaitFor(pid_t pid, milliseconds wait)
{
    const auto deadline = Clock::now() + wait;
    for (;;) {
        int status = 0;
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid)
            return status;
        if (done < 0 || Clock::now() >= deadline)
            return -1;
        std::this_thread::sleep_for(milliseconds(10));
    }
}

// The rpcbind this program started, ended when the program ends.
struct StartedRpcbind {
    pid_t pid = -1;
    ~StartedRpcbind()
    {
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            if (WaitFor(pid, milliseconds(3000)) == -1) {
                ::kill(pid, SIGKILL);
                WaitFor(pid, milliseconds(1000));
            }
        }
    }
};

StartedRpcbind g_rpcbind;

}  // namespace

// Returns an empty text when rpcbind answers, otherwise the reason. One that already runs is used
// and left running at the end.
std::string EnsureRpcbind()
{
    if (Answers(111, milliseconds(500)))
        return {};
    if (::geteuid() != 0)
        return "rpcbind is not running and only root may start it: start it (rpcbind) to run the VXI-11 tests";
    const char* rpcbind = "/usr/sbin/rpcbind";
    if (::access(rpcbind, X_OK) != 0)
        return "rpcbind is not installed (scripts/deps installs it)";
    // With -f it stays in the foreground, so the pid kept here is the daemon's own and the
    // destructor can end it.
    g_rpcbind.pid = Spawn({rpcbind, "-f"}, {}, -1, -1);
    if (g_rpcbind.pid < 0)
        return "rpcbind could not be started";
    const auto deadline = Clock::now() + milliseconds(5000);
    while (Clock::now() < deadline) {
        if (Answers(111, milliseconds(200)))
            return {};
        std::this_thread::sleep_for(milliseconds(50));
    }
    return "rpcbind was started but does not answer on port 111";
}

ServerProcess::ServerProcess(std::vector<std::string> args, std::map<std::string, std::string> env)
{
    std::string logTemplate = (std::filesystem::temp_directory_path() / "visa-bench-server-log-XXXXXX").string();
    const int logFd = ::mkstemp(logTemplate.data());
    m_logPath = logTemplate;
    int pipeFds[2];
    // Close-on-exec keeps the pipe's original ends out of the child, which gets just the copies
    // made for its streams 1 and 2.
    if (logFd < 0 || ::pipe2(pipeFds, O_CLOEXEC) != 0)
        return;
    std::vector<std::string> argv{std::string(CVS_BIN_DIR) + "/visa-bench-server"};
    bool portGiven = false;
    // Matches the start of the argument, so "--socket-port 6000" and "--socket-port=6000" both
    // count.
    for (const std::string& a : args)
        portGiven |= a.rfind("--socket-port", 0) == 0;
    argv.insert(argv.end(), args.begin(), args.end());
    if (!portGiven) {
        argv.push_back("--socket-port");
        argv.push_back("0");
    }
    // The parent's write end is closed right after this, so a server that dies early gives end of
    // file and the loop below stops before its 10 s.
    m_pid = Spawn(argv, env, pipeFds[1], logFd);
    ::close(pipeFds[1]);
    ::close(logFd);
    if (m_pid < 0) {
        ::close(pipeFds[0]);
        return;
    }
    const auto deadline = Clock::now() + milliseconds(10000);
    std::string out;
    while (Clock::now() < deadline && out.find("ready\n") == std::string::npos) {
        pollfd p{pipeFds[0], POLLIN, 0};
        // Waits in steps of 100 ms so that the deadline is checked even when the server prints
        // nothing.
        if (::poll(&p, 1, 100) <= 0)
            continue;
        char buffer[256];
        const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        out.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(pipeFds[0]);
    m_ready = out.find("ready\n") != std::string::npos;
}

// Tries SIGTERM first and kills only if that fails. The log goes last, when the server no longer
// writes to it.
ServerProcess::~ServerProcess()
{
    if (m_pid > 0 && Stop(SIGTERM) == -1)
        Stop(SIGKILL);
    if (!m_logPath.empty())
        std::remove(m_logPath.c_str());
}

int ServerProcess::Stop(int signal, milliseconds wait)
{
    if (m_pid <= 0)
        return -1;
    ::kill(m_pid, signal);
    const int status = WaitFor(m_pid, wait);
    // The pid is forgotten only once the process is reaped, so after a time-out a stronger signal
    // can still be sent.
    if (status != -1)
        m_pid = -1;
    return status;
}

std::string ServerProcess::Log() const
{
    std::ifstream in(m_logPath);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

unsigned short ServerProcess::SocketPort(const std::string& resource) const
{
    const std::string log = Log();
    // The leading space and the '=' keep a longer name from matching. For " GPIB0::9::INSTR=6000"
    // atoi reads 6000 and stops at the first non-digit; without a match the port is 0.
    const std::string key = " " + resource + "=";
    const auto at = log.find(key);
    return at == std::string::npos ? 0 : static_cast<unsigned short>(std::atoi(log.c_str() + at + key.size()));
}

SaturatedPort::SaturatedPort()
{
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(m_listener, reinterpret_cast<sockaddr*>(&at), sizeof at);
    ::listen(m_listener, 0);
    socklen_t length = sizeof at;
    ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&at), &length);
    m_port = ntohs(at.sin_port);
    // Connections nobody accepts fill the queue; after that the kernel
    // drops each new connection request.
    for (int i = 0; i < 8; ++i) {
        // Non-blocking, as the later connects get no answer and would otherwise hang the
        // constructor.
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        ::connect(fd, reinterpret_cast<sockaddr*>(&at), sizeof at);
        m_fillers.push_back(fd);
    }
    // Gives the kernel time to finish the handshakes that fill the queue before a test tries the
    // port.
    std::this_thread::sleep_for(milliseconds(100));
}

SaturatedPort::~SaturatedPort()
{
    for (int fd : m_fillers)
        ::close(fd);
    ::close(m_listener);
}

}  // namespace lantest
