// The LAN pieces a test needs, started for it and ended by process id:
// rpcbind when none answers (only root may start it; scripts/lan-netns
// gives each test its own), and visa-bench-server on loopback with ports of
// its own choosing.
#pragma once

#include <chrono>
#include <map>
#include <string>
#include <sys/types.h>
#include <vector>

namespace lantest {

// Empty when rpcbind answers on 127.0.0.1 (started here if need be, and
// ended when the test program ends); otherwise why the test must skip.
std::string EnsureRpcbind();

class ServerProcess {
public:
    // Starts the server with `args` (and --socket-port 0 unless given) and
    // waits up to 10 s for its "ready" line.
    explicit ServerProcess(std::vector<std::string> args, std::map<std::string, std::string> env = {});
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    bool Ready() const { return m_ready; }
    pid_t Pid() const { return m_pid; }
    // The raw socket port of a bench resource, from the server's log.
    unsigned short SocketPort(const std::string& resource) const;
    // Sends `signal` and waits up to `wait` for the end; the exit status as
    // waitpid gives it, -1 when it did not end.
    int Stop(int signal, std::chrono::milliseconds wait = std::chrono::milliseconds(5000));
    // What the server wrote on standard error so far.
    std::string Log() const;

private:
    pid_t m_pid = -1;
    bool m_ready = false;
    std::string m_logPath;
    std::string m_readyLine;
};

// A loopback TCP port that accepts nothing more: its one-place backlog is
// filled, so a further connect waits until its own time-out.
class SaturatedPort {
public:
    SaturatedPort();
    ~SaturatedPort();
    unsigned short Port() const { return m_port; }

private:
    int m_listener = -1;
    std::vector<int> m_fillers;
    unsigned short m_port = 0;
};

}  // namespace lantest
