#include "lan/InterruptChannel.h"

#include "lan/RpcMessage.h"
#include "lan/RpcRecord.h"
#include "rpc/vxi11_intr.h"

#include <sys/socket.h>
#include <vector>

namespace visasim::lan {

std::unique_ptr<InterruptChannel> InterruptChannel::Listen(const sockaddr_in& local, const sockaddr_in& server)
{
    sockaddr_in address = local;
    address.sin_port = 0;
    net::Fd listener = net::Listen(address);
    if (!listener)
        return nullptr;
    address.sin_port = htons(net::LocalPort(listener.Get()));
    return std::unique_ptr<InterruptChannel>(new InterruptChannel(std::move(listener), address, server));
}

InterruptChannel::InterruptChannel(net::Fd listener, sockaddr_in address, sockaddr_in server)
    : m_listener(std::move(listener)), m_address(address), m_server(server), m_thread([this] { Run(); })
{
}

InterruptChannel::~InterruptChannel()
{
    m_stop = true;
    m_thread.join();
}

void InterruptChannel::SetHandler(std::function<void()> handler)
{
    std::lock_guard lock(m_mutex);
    m_handler = std::move(handler);
}

void InterruptChannel::Fire()
{
    std::function<void()> handler;
    {
        std::lock_guard lock(m_mutex);
        handler = m_handler;
    }
    if (handler)
        handler();
}

// One server connects; its calls are served until it goes or the channel
// ends. Only the instrument's server may connect, and a call that is not a
// service request is dropped: a one-way channel answers nothing.
void InterruptChannel::Run()
{
    constexpr std::chrono::milliseconds kPoll{100};
    while (!m_stop) {
        if (!net::WaitReadable(m_listener.Get(), kPoll))
            continue;
        sockaddr_in peer{};
        socklen_t length = sizeof peer;
        net::Fd fd(::accept4(m_listener.Get(), reinterpret_cast<sockaddr*>(&peer), &length, SOCK_CLOEXEC));
        if (!fd || peer.sin_addr.s_addr != m_server.sin_addr.s_addr)
            continue;
        rpc::RecordReader reader(rpc::RecordLimits{4096, 16});
        for (bool open = true; open && !m_stop;) {
            std::vector<char> record;
            switch (rpc::ReadRecord(fd.Get(), reader, rpc::Clock::now() + kPoll, record)) {
            case rpc::ReadResult::TimedOut:
                continue;
            case rpc::ReadResult::Closed:
            case rpc::ReadResult::Refused:
                open = false;
                continue;
            case rpc::ReadResult::Record:
                break;
            }
            rpc::CallHeader call;
            if (!rpc::DecodeCall(record, call) || call.program != DEVICE_INTR || call.version != DEVICE_INTR_VERSION ||
                call.procedure != device_intr_srq)
                continue;
            // The handle names the link; each link has a channel of its
            // own, so it is not needed to tell which.
            char handle[40];
            Device_SrqParms parms{};
            parms.handle.handle_val = handle;
            if (rpc::DecodeAt(record, call.argsAt, rpc::Xdr(xdr_Device_SrqParms), &parms))
                Fire();
        }
    }
}

}  // namespace visasim::lan
