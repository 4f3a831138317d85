#include "Vxi11Server.h"

#include "lan/RpcServe.h"
#include "lan/Vxi11Codes.h"
#include "rpc/vxi11.h"
#include "rpc/vxi11_intr.h"

#include <arpa/inet.h>
#include <cstdlib>
#include <cstring>
#include <rpc/pmap_clnt.h>
#include <sys/socket.h>
#include <unistd.h>

extern "C" {
void device_core_1(struct svc_req* request, SVCXPRT* xprt);
void device_async_1(struct svc_req* request, SVCXPRT* xprt);
}

namespace benchserver {

namespace vxi11 = visasim::vxi11;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

namespace {

// The generated procedures have no context argument: they reach the
// running server and the connection they were called on through these.
Vxi11Server* g_server = nullptr;
thread_local Vxi11Server::Connection* t_connection = nullptr;

constexpr unsigned long kMaxReceiveSize = 1 << 20;
constexpr milliseconds kPoll{100};
constexpr milliseconds kInterruptConnectTimeout{2000};
constexpr std::uint8_t kMessageAvailable = 0x10;

milliseconds Ms(unsigned long value)
{
    return milliseconds(static_cast<long long>(value));
}

char* CopyOut(const std::string& bytes)
{
    char* out = static_cast<char*>(std::malloc(bytes.size() ? bytes.size() : 1));
    if (out)
        std::memcpy(out, bytes.data(), bytes.size());
    return out;
}

}  // namespace

Vxi11Server* ActiveServer()
{
    return g_server;
}

struct Vxi11Server::Connection {
    int id = 0;
    sockaddr_in peer{};
    std::mutex interruptMutex;  // guards the interrupt channel
    CLIENT* interrupt = nullptr;
};

Vxi11Server::Vxi11Server(const DeviceDirectory& devices, Log& log) : m_devices(devices), m_log(log)
{
    for (const auto& device : m_devices.All()) {
        const visasim::SimDevice* raw = device.get();
        device->SetServiceRequestHandler([this, raw] { OnServiceRequest(raw); });
    }
}

Vxi11Server::~Vxi11Server()
{
    Stop();
    for (const auto& device : m_devices.All())
        device->SetServiceRequestHandler({});
}

bool Vxi11Server::Start(const sockaddr_in& address, std::string& error)
{
    sockaddr_in any = address;
    any.sin_port = 0;
    m_core = net::Listen(any);
    m_abort = net::Listen(any);
    if (!m_core || !m_abort) {
        error = std::string("cannot listen on ") + net::Describe(any) + ": " + std::strerror(errno);
        return false;
    }
    m_corePort = net::LocalPort(m_core.Get());
    m_abortPort = net::LocalPort(m_abort.Get());
    // A registration left by a server that was killed would refuse ours.
    pmap_unset(DEVICE_CORE, DEVICE_CORE_VERSION);
    pmap_unset(DEVICE_ASYNC, DEVICE_ASYNC_VERSION);
    if (!pmap_set(DEVICE_CORE, DEVICE_CORE_VERSION, IPPROTO_TCP, m_corePort) ||
        !pmap_set(DEVICE_ASYNC, DEVICE_ASYNC_VERSION, IPPROTO_TCP, m_abortPort)) {
        pmap_unset(DEVICE_CORE, DEVICE_CORE_VERSION);
        error = "cannot register with rpcbind (is it running?)";
        return false;
    }
    m_registered = true;
    g_server = this;
    m_coreAcceptor = std::thread([this] { AcceptLoop(m_core.Get()); });
    m_abortAcceptor = std::thread([this] { AcceptLoop(m_abort.Get()); });
    return true;
}

void Vxi11Server::Stop()
{
    if (m_stop.exchange(true))
        return;
    if (m_coreAcceptor.joinable())
        m_coreAcceptor.join();
    if (m_abortAcceptor.joinable())
        m_abortAcceptor.join();
    std::list<Worker> workers;
    {
        std::lock_guard lock(m_workersMutex);
        workers.swap(m_workers);
    }
    for (Worker& worker : workers)
        worker.thread.join();
    if (m_registered) {
        pmap_unset(DEVICE_CORE, DEVICE_CORE_VERSION);
        pmap_unset(DEVICE_ASYNC, DEVICE_ASYNC_VERSION);
        m_registered = false;
    }
    if (g_server == this)
        g_server = nullptr;
}

void Vxi11Server::AcceptLoop(int listenFd)
{
    while (!m_stop) {
        if (!net::WaitReadable(listenFd, kPoll))
            continue;
        auto connection = std::make_shared<Connection>();
        socklen_t length = sizeof connection->peer;
        const int fd = ::accept4(listenFd, reinterpret_cast<sockaddr*>(&connection->peer), &length, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        connection->id = m_nextConnection++;
        {
            std::lock_guard lock(m_connectionsMutex);
            m_connections.remove_if([](const std::weak_ptr<Connection>& c) { return c.expired(); });
            m_connections.push_back(connection);
        }
        std::lock_guard lock(m_workersMutex);
        // Threads of connections that ended are joined as new ones come.
        for (auto it = m_workers.begin(); it != m_workers.end();) {
            if (it->done) {
                it->thread.join();
                it = m_workers.erase(it);
            } else {
                ++it;
            }
        }
        Worker& worker = m_workers.emplace_back();
        worker.thread = std::thread([this, connection, fd, &worker] {
            Serve(connection, fd);
            worker.done = true;
        });
    }
}

void Vxi11Server::Serve(std::shared_ptr<Connection> connection, int fd)
{
    t_connection = connection.get();
    visasim::rpc::ServeConnection(fd, m_stop, [this](svc_req& request, SVCXPRT* xprt) { Dispatch(request, xprt); });
    EndConnection(*connection);
    t_connection = nullptr;
}

void Vxi11Server::Dispatch(svc_req& request, SVCXPRT* xprt)
{
    if (request.rq_prog == DEVICE_CORE && request.rq_vers == DEVICE_CORE_VERSION)
        device_core_1(&request, xprt);
    else if (request.rq_prog == DEVICE_ASYNC && request.rq_vers == DEVICE_ASYNC_VERSION)
        device_async_1(&request, xprt);
    else if (request.rq_prog == DEVICE_CORE || request.rq_prog == DEVICE_ASYNC)
        svcerr_progvers(xprt, 1, 1);
    else
        svcerr_noprog(xprt);
}

void Vxi11Server::EndConnection(Connection& connection)
{
    for (long lid : m_links.LinksOf(connection.id))
        m_links.Destroy(lid);
    std::lock_guard lock(connection.interruptMutex);
    if (connection.interrupt) {
        clnt_destroy(connection.interrupt);
        connection.interrupt = nullptr;
    }
}

std::shared_ptr<Link> Vxi11Server::Begin(long lid)
{
    auto link = m_links.Find(lid);
    if (link)
        link->aborted = false;
    return link;
}

bool Vxi11Server::Wait(Link& link, Clock::time_point deadline)
{
    while (Clock::now() < deadline) {
        if (link.aborted.exchange(false) || m_stop)
            return false;
        std::this_thread::sleep_for(std::min<Clock::duration>(deadline - Clock::now(), milliseconds(20)));
    }
    return true;
}

void Vxi11Server::CreateLink(const Create_LinkParms& in, Create_LinkResp& out)
{
    out = {};
    const std::string name = in.device ? in.device : "";
    const std::string from = t_connection ? net::Describe(t_connection->peer) : "?";
    auto device = m_devices.Find(name);
    if (!device || device->Config().faults.failOpen) {
        m_log.Line("refused " + from + ": no device '" + name + "'");
        out.error = vxi11::kDeviceNotAccessible;
        return;
    }
    auto link = m_links.Create(t_connection ? t_connection->id : 0, name, device);
    if (in.lockDevice) {
        if (const long error = m_links.Lock(*link, true, Ms(in.lock_timeout)); error != vxi11::kNoError) {
            m_links.Destroy(link->id);
            m_log.Line("refused " + from + ": '" + name + "' is locked");
            out.error = error;
            return;
        }
    }
    out.lid = link->id;
    out.abortPort = m_abortPort;
    out.maxRecvSize = kMaxReceiveSize;
    m_log.Line("link " + std::to_string(link->id) + " from " + from + " to " + name + " (" +
               device->Config().name.Canonical() + ")" + (in.lockDevice ? ", locked" : ""));
}

void Vxi11Server::DeviceWrite(const Device_WriteParms& in, Device_WriteResp& out)
{
    out = {};
    auto link = Begin(in.lid);
    if (!link) {
        out.error = vxi11::kInvalidLinkId;
        return;
    }
    if ((out.error = m_links.Access(*link, in.flags & vxi11::kWaitLock, Ms(in.lock_timeout))) != vxi11::kNoError)
        return;
    std::string message;
    {
        std::lock_guard lock(link->mutex);
        link->input.append(in.data.data_val, in.data.data_len);
        if (!(in.flags & vxi11::kEnd)) {
            out.size = in.data.data_len;
            return;
        }
        message.swap(link->input);
    }
    visasim::SimDevice::WriteResult result = link->device->Write(message);
    if (result.timedOut) {
        out.error = Wait(*link, Clock::now() + Ms(in.io_timeout)) ? vxi11::kIoTimeout : vxi11::kAbort;
        return;
    }
    {
        std::lock_guard lock(link->mutex);
        link->pending = std::move(result.reply);  // a new message drops an answer nobody read
    }
    out.size = in.data.data_len;
}

void Vxi11Server::DeviceRead(const Device_ReadParms& in, Device_ReadResp& out)
{
    out = {};
    auto link = Begin(in.lid);
    if (!link) {
        out.error = vxi11::kInvalidLinkId;
        return;
    }
    if ((out.error = m_links.Access(*link, in.flags & vxi11::kWaitLock, Ms(in.lock_timeout))) != vxi11::kNoError)
        return;
    const auto deadline = Clock::now() + Ms(in.io_timeout);
    if (link->device->ReadTimesOut()) {
        {
            std::lock_guard lock(link->mutex);
            link->pending.clear();  // the reply is lost with the time-out
        }
        out.error = Wait(*link, deadline) ? vxi11::kIoTimeout : vxi11::kAbort;
        return;
    }
    for (;;) {
        {
            std::lock_guard lock(link->mutex);
            if (!link->pending.empty())
                break;
        }
        // Only a slow reply can still come; look for it in short slices,
        // so an abort is seen.
        const auto slice = std::min(deadline, Clock::now() + milliseconds(20));
        if (auto late = link->device->AwaitLateReply(slice)) {
            std::lock_guard lock(link->mutex);
            link->pending = std::move(*late);
            continue;
        }
        if (link->aborted.exchange(false) || m_stop) {
            out.error = vxi11::kAbort;
            return;
        }
        if (Clock::now() >= deadline) {
            out.error = vxi11::kIoTimeout;
            return;
        }
    }
    std::lock_guard lock(link->mutex);
    std::size_t n = std::min<std::size_t>(in.requestSize, link->pending.size());
    if (in.flags & vxi11::kTermCharSet) {
        const auto term = link->pending.find(in.termChar);
        if (term != std::string::npos && term < n) {
            n = term + 1;
            out.reason |= vxi11::kReasonTermChar;
        }
    }
    const std::string part = link->pending.substr(0, n);
    link->pending.erase(0, n);
    if (link->pending.empty())
        out.reason |= vxi11::kReasonEnd;
    else if (!(out.reason & vxi11::kReasonTermChar))
        out.reason |= vxi11::kReasonRequestCount;
    out.data.data_val = CopyOut(part);
    out.data.data_len = static_cast<u_int>(part.size());
}

void Vxi11Server::ReadStb(const Device_GenericParms& in, Device_ReadStbResp& out)
{
    out = {};
    auto link = Begin(in.lid);
    if (!link) {
        out.error = vxi11::kInvalidLinkId;
        return;
    }
    if ((out.error = m_links.Access(*link, in.flags & vxi11::kWaitLock, Ms(in.lock_timeout))) != vxi11::kNoError)
        return;
    std::uint8_t stb = link->device->StatusByte(true);
    std::lock_guard lock(link->mutex);
    if (!link->pending.empty())
        stb |= kMessageAvailable;
    out.stb = stb;
}

long Vxi11Server::Trigger(const Device_GenericParms& in)
{
    auto link = Begin(in.lid);
    if (!link)
        return vxi11::kInvalidLinkId;
    if (const long error = m_links.Access(*link, in.flags & vxi11::kWaitLock, Ms(in.lock_timeout)))
        return error;
    // A group execute trigger reaches the instrument as the common command
    // does; it answers nothing, so an unread reply stays.
    link->device->Write("*TRG");
    return vxi11::kNoError;
}

long Vxi11Server::Clear(const Device_GenericParms& in)
{
    auto link = Begin(in.lid);
    if (!link)
        return vxi11::kInvalidLinkId;
    if (const long error = m_links.Access(*link, in.flags & vxi11::kWaitLock, Ms(in.lock_timeout)))
        return error;
    {
        std::lock_guard lock(link->mutex);
        link->input.clear();
        link->pending.clear();
    }
    link->device->Clear();
    return vxi11::kNoError;
}

long Vxi11Server::RemoteLocal(const Device_GenericParms& in)
{
    auto link = Begin(in.lid);
    if (!link)
        return vxi11::kInvalidLinkId;
    return m_links.Access(*link, in.flags & vxi11::kWaitLock, Ms(in.lock_timeout));
}

long Vxi11Server::LockDevice(const Device_LockParms& in)
{
    auto link = Begin(in.lid);
    if (!link)
        return vxi11::kInvalidLinkId;
    return m_links.Lock(*link, in.flags & vxi11::kWaitLock, Ms(in.lock_timeout));
}

long Vxi11Server::UnlockDevice(long lid)
{
    auto link = Begin(lid);
    return link ? m_links.Unlock(*link) : vxi11::kInvalidLinkId;
}

long Vxi11Server::EnableSrq(const Device_EnableSrqParms& in)
{
    auto link = Begin(in.lid);
    if (!link)
        return vxi11::kInvalidLinkId;
    std::lock_guard lock(link->mutex);
    link->srqEnabled = in.enable;
    link->srqHandle.assign(in.handle.handle_val, in.handle.handle_len);
    return vxi11::kNoError;
}

long Vxi11Server::DestroyLink(long lid)
{
    return m_links.Destroy(lid) ? vxi11::kNoError : vxi11::kInvalidLinkId;
}

long Vxi11Server::CreateInterruptChannel(const Device_RemoteFunc& in)
{
    if (!t_connection)
        return vxi11::kChannelNotEstablished;
    if (in.progFamily != DEVICE_TCP || in.progNum != DEVICE_INTR || in.progVers != DEVICE_INTR_VERSION)
        return vxi11::kOperationNotSupported;
    std::lock_guard lock(t_connection->interruptMutex);
    if (t_connection->interrupt)
        return vxi11::kChannelAlreadyEstablished;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(static_cast<std::uint32_t>(in.hostAddr));
    address.sin_port = htons(in.hostPort);
    net::Fd fd = net::ConnectWithin(address, kInterruptConnectTimeout);
    if (!fd)
        return vxi11::kChannelNotEstablished;
    int socket = fd.Get();
    CLIENT* client = clnttcp_create(&address, DEVICE_INTR, DEVICE_INTR_VERSION, &socket, 0, 0);
    if (!client)
        return vxi11::kChannelNotEstablished;
    fd.Release();
    int closeOnDestroy = 1;
    clnt_control(client, CLSET_FD_CLOSE, reinterpret_cast<char*>(&closeOnDestroy));
    t_connection->interrupt = client;
    return vxi11::kNoError;
}

long Vxi11Server::DestroyInterruptChannel()
{
    if (!t_connection)
        return vxi11::kChannelNotEstablished;
    std::lock_guard lock(t_connection->interruptMutex);
    if (!t_connection->interrupt)
        return vxi11::kChannelNotEstablished;
    clnt_destroy(t_connection->interrupt);
    t_connection->interrupt = nullptr;
    return vxi11::kNoError;
}

long Vxi11Server::Abort(long lid)
{
    auto link = m_links.Find(lid);
    if (!link)
        return vxi11::kInvalidLinkId;
    link->aborted = true;
    return vxi11::kNoError;
}

// One-way calls on the interrupt channel of every connection whose link to
// the device asked for service requests.
void Vxi11Server::OnServiceRequest(const visasim::SimDevice* device)
{
    for (const auto& link : m_links.LinksTo(device)) {
        std::string handle;
        {
            std::lock_guard lock(link->mutex);
            if (!link->srqEnabled)
                continue;
            handle = link->srqHandle;
        }
        std::shared_ptr<Connection> connection;
        {
            std::lock_guard lock(m_connectionsMutex);
            for (const auto& weak : m_connections)
                if (auto c = weak.lock(); c && c->id == link->connection)
                    connection = c;
        }
        if (!connection)
            continue;
        std::lock_guard lock(connection->interruptMutex);
        if (!connection->interrupt)
            continue;
        Device_SrqParms parms{};
        parms.handle.handle_val = handle.data();
        parms.handle.handle_len = static_cast<u_int>(handle.size());
        // A zero time-out sends the call and waits for no reply.
        const timeval none{0, 0};
        clnt_call(connection->interrupt, device_intr_srq, reinterpret_cast<xdrproc_t>(xdr_Device_SrqParms),
                  reinterpret_cast<char*>(&parms), reinterpret_cast<xdrproc_t>(reinterpret_cast<void*>(xdr_void)),
                  nullptr, none);
    }
}

}  // namespace benchserver
