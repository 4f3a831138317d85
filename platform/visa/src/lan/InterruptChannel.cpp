#include "lan/InterruptChannel.h"

#include "lan/RpcServe.h"
#include "rpc/vxi11_intr.h"

#include <sys/socket.h>

extern "C" void device_intr_1(struct svc_req* request, SVCXPRT* xprt);

namespace visasim::lan {
namespace {

// The generated procedure has no context argument: it reaches the channel
// whose thread serves the connection through this.
thread_local InterruptChannel* t_channel = nullptr;

}  // namespace

std::unique_ptr<InterruptChannel> InterruptChannel::Listen(const sockaddr_in& local)
{
    sockaddr_in address = local;
    address.sin_port = 0;
    net::Fd listener = net::Listen(address);
    if (!listener)
        return nullptr;
    address.sin_port = htons(net::LocalPort(listener.Get()));
    return std::unique_ptr<InterruptChannel>(new InterruptChannel(std::move(listener), address));
}

InterruptChannel::InterruptChannel(net::Fd listener, sockaddr_in address)
    : m_listener(std::move(listener)), m_address(address), m_thread([this] { Run(); })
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

// One server connects; its calls are served until it goes or the channel ends.
void InterruptChannel::Run()
{
    t_channel = this;
    while (!m_stop) {
        if (!net::WaitReadable(m_listener.Get(), std::chrono::milliseconds(100)))
            continue;
        const int fd = ::accept4(m_listener.Get(), nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        rpc::ServeConnection(fd, m_stop, [](svc_req& request, SVCXPRT* xprt) {
            if (request.rq_prog == DEVICE_INTR && request.rq_vers == DEVICE_INTR_VERSION)
                device_intr_1(&request, xprt);
            else
                svcerr_noprog(xprt);
        });
    }
}

}  // namespace visasim::lan

extern "C" {

// One-way: returning FALSE sends no reply, as the server waits for none.
bool_t device_intr_srq_1_svc(Device_SrqParms*, void*, struct svc_req*)
{
    if (visasim::lan::t_channel)
        visasim::lan::t_channel->Fire();
    return FALSE;
}

int device_intr_1_freeresult(SVCXPRT*, xdrproc_t, caddr_t)
{
    return 1;
}

}  // extern "C"
