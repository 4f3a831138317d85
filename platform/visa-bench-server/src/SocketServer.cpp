#include "SocketServer.h"

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>

namespace benchserver {
namespace {

constexpr std::chrono::milliseconds kPoll{20};
constexpr std::size_t kMaxLine = 1 << 20;

bool SendAll(int fd, const std::string& bytes)
{
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

SocketServer::SocketServer(const DeviceDirectory& devices, Log& log) : m_devices(devices), m_log(log) {}

SocketServer::~SocketServer()
{
    Stop();
}

bool SocketServer::Start(const sockaddr_in& address, unsigned short firstPort, std::string& error)
{
    unsigned port = firstPort;
    for (const auto& device : m_devices.All()) {
        if (!device->IsMessageBased())
            continue;
        if (firstPort != 0 && port > 65535) {
            error = "no socket port left for " + device->Config().name.Canonical();
            return false;
        }
        sockaddr_in at = address;
        at.sin_port = htons(static_cast<unsigned short>(firstPort ? port : 0));
        net::Fd fd = net::Listen(at);
        if (!fd) {
            error = "cannot listen on " + net::Describe(at) + " for " + device->Config().name.Canonical() + ": " +
                    std::strerror(errno);
            return false;
        }
        const unsigned short bound = net::LocalPort(fd.Get());
        m_ports.push_back({device->Config().name.Canonical(), bound});
        m_listeners.push_back(std::move(fd));
        ++port;
    }
    std::size_t i = 0;
    for (const auto& device : m_devices.All()) {
        if (!device->IsMessageBased())
            continue;
        const int fd = m_listeners[i].Get();
        const unsigned short bound = m_ports[i].port;
        m_acceptors.emplace_back([this, fd, device, bound] { AcceptLoop(fd, device, bound); });
        ++i;
    }
    return true;
}

void SocketServer::Stop()
{
    if (m_stop.exchange(true))
        return;
    for (std::thread& t : m_acceptors)
        t.join();
    m_acceptors.clear();
    std::lock_guard lock(m_workersMutex);
    for (Worker& w : m_workers)
        w.thread.join();
    m_workers.clear();
    m_listeners.clear();
}

void SocketServer::AcceptLoop(int listenFd, std::shared_ptr<visasim::SimDevice> device, unsigned short port)
{
    while (!m_stop) {
        if (!net::WaitReadable(listenFd, std::chrono::milliseconds(100)))
            continue;
        sockaddr_in peer{};
        socklen_t length = sizeof peer;
        const int fd = ::accept4(listenFd, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        m_log.Line("socket from " + net::Describe(peer) + " to " + device->Config().name.Canonical() + " (port " +
                   std::to_string(port) + ")");
        std::lock_guard lock(m_workersMutex);
        for (auto it = m_workers.begin(); it != m_workers.end();) {
            if (it->done) {
                it->thread.join();
                it = m_workers.erase(it);
            } else {
                ++it;
            }
        }
        Worker& worker = m_workers.emplace_back();
        worker.thread = std::thread([this, fd, device, &worker] {
            Serve(fd, device);
            worker.done = true;
        });
    }
}

void SocketServer::Serve(int fd, const std::shared_ptr<visasim::SimDevice>& device)
{
    net::Fd owned(fd);
    std::string input;
    char buffer[4096];
    while (!m_stop) {
        if (auto late = device->AwaitLateReply(std::chrono::steady_clock::now())) {
            if (!SendAll(fd, *late))
                return;
        }
        if (!net::WaitReadable(fd, kPoll))
            continue;
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;  // the client went away
        input.append(buffer, static_cast<std::size_t>(n));
        for (auto end = input.find('\n'); end != std::string::npos; end = input.find('\n')) {
            const std::string line = input.substr(0, end + 1);
            input.erase(0, end + 1);
            const auto result = device->Write(line);
            if (!result.timedOut && !result.reply.empty() && !SendAll(fd, result.reply))
                return;
        }
        if (input.size() > kMaxLine)
            input.clear();  // no line feed in a megabyte: not a message stream
    }
}

}  // namespace benchserver
