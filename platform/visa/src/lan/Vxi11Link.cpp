#include "lan/Vxi11Link.h"

#include "lan/Vxi11Codes.h"
#include "rpc/vxi11.h"
#include "rpc/vxi11_intr.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <rpc/pmap_prot.h>
#include <unistd.h>

#ifndef VI_ERROR_SESN_NLOCKED
#define VI_ERROR_SESN_NLOCKED VI_STATUS_(0xBFFF009Cu)
#endif

namespace visasim::lan {
namespace {

using std::chrono::milliseconds;

// How much longer than the device's own time-out a call may take on the
// network before the library gives up on it.
constexpr milliseconds kNetworkMargin{1000};
constexpr milliseconds kShortCall{1000};
constexpr ViUInt32 kReadChunk = 1 << 20;

template <typename F>
xdrproc_t Xdr(F f)
{
    return reinterpret_cast<xdrproc_t>(reinterpret_cast<void*>(f));
}

milliseconds CallWait(ViUInt32 ioTimeout)
{
    return ioTimeout == VI_TMO_INFINITE ? milliseconds(0x7FFFFFFF) : milliseconds(ioTimeout) + kNetworkMargin;
}

timeval Timeval(milliseconds wait)
{
    return timeval{static_cast<time_t>(wait.count() / 1000), static_cast<suseconds_t>((wait.count() % 1000) * 1000)};
}

ViStatus StatusOfConnect(int error)
{
    return error == ETIMEDOUT ? VI_ERROR_TMO : VI_ERROR_RSRC_NFOUND;
}

// The core channel's port from the portmapper (program 100000, version 2)
// on the instrument's host; 0 when it is not registered.
ViStatus AskPort(const sockaddr_in& host, milliseconds timeout, unsigned short& port)
{
    sockaddr_in mapper = host;
    mapper.sin_port = htons(PMAPPORT);
    net::Fd fd = net::ConnectWithin(mapper, timeout);
    if (!fd)
        return StatusOfConnect(errno);
    int socket = fd.Get();
    CLIENT* client = clnttcp_create(&mapper, PMAPPROG, PMAPVERS, &socket, 0, 0);
    if (!client)
        return VI_ERROR_RSRC_NFOUND;
    pmap query{DEVICE_CORE, DEVICE_CORE_VERSION, IPPROTO_TCP, 0};
    u_long answer = 0;
    const clnt_stat status = clnt_call(client, PMAPPROC_GETPORT, Xdr(xdr_pmap), reinterpret_cast<char*>(&query),
                                       Xdr(xdr_u_long), reinterpret_cast<char*>(&answer), Timeval(timeout));
    clnt_destroy(client);
    if (status == RPC_TIMEDOUT)
        return VI_ERROR_TMO;
    if (status != RPC_SUCCESS || answer == 0 || answer > 0xFFFF)
        return VI_ERROR_RSRC_NFOUND;
    port = static_cast<unsigned short>(answer);
    return VI_SUCCESS;
}

}  // namespace

ViStatus StatusOfDeviceError(long error)
{
    switch (error) {
    case vxi11::kNoError:
        return VI_SUCCESS;
    case vxi11::kDeviceNotAccessible:
    case vxi11::kInvalidAddress:
        return VI_ERROR_RSRC_NFOUND;
    case vxi11::kInvalidLinkId:
        return VI_ERROR_CONN_LOST;  // the server no longer knows the link
    case vxi11::kOperationNotSupported:
        return VI_ERROR_NSUP_OPER;
    case vxi11::kDeviceLocked:
        return VI_ERROR_RSRC_LOCKED;
    case vxi11::kNoLockHeld:
        return VI_ERROR_SESN_NLOCKED;
    case vxi11::kIoTimeout:
        return VI_ERROR_TMO;
    case vxi11::kAbort:
        return VI_ERROR_ABORT;
    case vxi11::kOutOfResources:
        return VI_ERROR_ALLOC;
    default:
        return VI_ERROR_IO;
    }
}

ViStatus Vxi11Link::Open(const LanResourceName& name, milliseconds timeout, std::unique_ptr<LanLink>& out)
{
    const auto host = net::Resolve(name.host, 0);
    if (!host)
        return VI_ERROR_RSRC_NFOUND;
    unsigned short port = 0;
    if (const ViStatus status = AskPort(*host, timeout, port); status != VI_SUCCESS)
        return status;
    sockaddr_in server = *host;
    server.sin_port = htons(port);
    net::Fd fd = net::ConnectWithin(server, timeout);
    if (!fd)
        return StatusOfConnect(errno);
    sockaddr_in local{};
    socklen_t length = sizeof local;
    ::getsockname(fd.Get(), reinterpret_cast<sockaddr*>(&local), &length);
    int socket = fd.Get();
    CLIENT* core = clnttcp_create(&server, DEVICE_CORE, DEVICE_CORE_VERSION, &socket, 0, 0);
    if (!core)
        return VI_ERROR_RSRC_NFOUND;
    fd.Release();
    int closeOnDestroy = 1;
    clnt_control(core, CLSET_FD_CLOSE, reinterpret_cast<char*>(&closeOnDestroy));

    Create_LinkParms parms{};
    parms.clientId = static_cast<long>(::getpid());
    parms.lockDevice = FALSE;
    parms.lock_timeout = 0;
    std::string device = name.device;
    parms.device = device.data();
    Create_LinkResp resp{};
    const clnt_stat status = clnt_call(core, create_link, Xdr(xdr_Create_LinkParms), reinterpret_cast<char*>(&parms),
                                       Xdr(xdr_Create_LinkResp), reinterpret_cast<char*>(&resp), Timeval(timeout));
    if (status != RPC_SUCCESS || resp.error != vxi11::kNoError) {
        clnt_destroy(core);
        return status == RPC_TIMEDOUT  ? VI_ERROR_TMO
               : status != RPC_SUCCESS ? VI_ERROR_RSRC_NFOUND
                                       : StatusOfDeviceError(resp.error);
    }
    out.reset(new Vxi11Link(name, core, server, local, resp.lid, resp.abortPort,
                            std::clamp<unsigned long>(resp.maxRecvSize, 1024, kReadChunk)));
    return VI_SUCCESS;
}

Vxi11Link::Vxi11Link(LanResourceName name, CLIENT* core, sockaddr_in server, sockaddr_in local, long lid,
                     unsigned short abortPort, unsigned long maxReceive)
    : m_name(std::move(name)), m_core(core), m_server(server), m_local(local), m_lid(lid), m_abortPort(abortPort),
      m_maxReceive(maxReceive)
{
}

Vxi11Link::~Vxi11Link()
{
    std::unique_lock lock(m_mutex);
    if (!m_lost) {
        if (m_interrupt) {
            Device_EnableSrqParms off{};
            off.lid = m_lid;
            off.enable = FALSE;
            Device_Error error{};
            Call(device_enable_srq, Xdr(xdr_Device_EnableSrqParms), &off, Xdr(xdr_Device_Error), &error, kShortCall);
            Call(destroy_intr_chan, Xdr(xdr_void), nullptr, Xdr(xdr_Device_Error), &error, kShortCall);
        }
        Device_Link lid = m_lid;
        Device_Error error{};
        Call(destroy_link, Xdr(xdr_Device_Link), &lid, Xdr(xdr_Device_Error), &error, kShortCall);
    }
    lock.unlock();
    m_interrupt.reset();  // outside the lock: its handler may be running
    clnt_destroy(m_core);
}

ViStatus Vxi11Link::Call(unsigned long procedure, xdrproc_t inProc, void* in, xdrproc_t outProc, void* out,
                         milliseconds wait)
{
    if (m_lost)
        return VI_ERROR_CONN_LOST;
    const clnt_stat status =
        clnt_call(m_core, procedure, inProc, static_cast<char*>(in), outProc, static_cast<char*>(out), Timeval(wait));
    if (status == RPC_SUCCESS)
        return VI_SUCCESS;
    if (status == RPC_TIMEDOUT)
        return VI_ERROR_TMO;
    // The connection broke (the server went away) or the peer speaks
    // something else: the link is gone either way.
    m_lost = true;
    return VI_ERROR_CONN_LOST;
}

ViStatus Vxi11Link::Write(const ViByte* data, ViUInt32 count, const IoSetup& io, ViUInt32& written)
{
    std::lock_guard lock(m_mutex);
    written = 0;
    do {
        const ViUInt32 chunk = static_cast<ViUInt32>(std::min<unsigned long>(count - written, m_maxReceive));
        const bool last = written + chunk == count;
        Device_WriteParms parms{};
        parms.lid = m_lid;
        parms.io_timeout = io.timeout;
        parms.lock_timeout = 0;
        parms.flags = last && io.sendEnd ? vxi11::kEnd : 0;
        parms.data.data_len = chunk;
        parms.data.data_val = const_cast<char*>(reinterpret_cast<const char*>(data + written));
        Device_WriteResp resp{};
        m_busy = true;
        const ViStatus status = Call(device_write, Xdr(xdr_Device_WriteParms), &parms, Xdr(xdr_Device_WriteResp), &resp,
                                     CallWait(io.timeout));
        m_busy = false;
        if (status != VI_SUCCESS)
            return status;
        written += static_cast<ViUInt32>(std::min<unsigned long>(resp.size, chunk));
        if (resp.error != vxi11::kNoError)
            return StatusOfDeviceError(resp.error);
    } while (written < count);
    return VI_SUCCESS;
}

ViStatus Vxi11Link::Read(ViByte* data, ViUInt32 count, const IoSetup& io, ViUInt32& got)
{
    std::lock_guard lock(m_mutex);
    got = 0;
    while (got < count) {
        Device_ReadParms parms{};
        parms.lid = m_lid;
        parms.requestSize = std::min<ViUInt32>(count - got, kReadChunk);
        parms.io_timeout = io.timeout;
        parms.lock_timeout = 0;
        parms.flags = io.termCharEnabled ? vxi11::kTermCharSet : 0;
        parms.termChar = static_cast<char>(io.termChar);
        Device_ReadResp resp{};
        m_busy = true;
        const ViStatus status =
            Call(device_read, Xdr(xdr_Device_ReadParms), &parms, Xdr(xdr_Device_ReadResp), &resp, CallWait(io.timeout));
        m_busy = false;
        if (status != VI_SUCCESS)
            return status;
        const ViUInt32 n = std::min<ViUInt32>(resp.data.data_len, count - got);
        if (n > 0)  // an empty reply comes with no buffer at all
            std::memcpy(data + got, resp.data.data_val, n);
        got += n;
        const long error = resp.error;
        const long reason = resp.reason;
        xdr_free(Xdr(xdr_Device_ReadResp), reinterpret_cast<char*>(&resp));
        if (error != vxi11::kNoError)
            return StatusOfDeviceError(error);
        if ((reason & vxi11::kReasonEnd) && !io.suppressEnd)
            return VI_SUCCESS;
        if (reason & vxi11::kReasonTermChar)
            return VI_SUCCESS_TERM_CHAR;
    }
    return VI_SUCCESS_MAX_CNT;
}

ViStatus Vxi11Link::Generic(unsigned long procedure, const IoSetup& io, unsigned char* stb)
{
    std::lock_guard lock(m_mutex);
    Device_GenericParms parms{};
    parms.lid = m_lid;
    parms.flags = 0;
    parms.lock_timeout = 0;
    parms.io_timeout = io.timeout;
    if (stb) {
        Device_ReadStbResp resp{};
        const ViStatus status = Call(procedure, Xdr(xdr_Device_GenericParms), &parms, Xdr(xdr_Device_ReadStbResp),
                                     &resp, CallWait(io.timeout));
        if (status != VI_SUCCESS)
            return status;
        *stb = resp.stb;
        return StatusOfDeviceError(resp.error);
    }
    Device_Error resp{};
    const ViStatus status =
        Call(procedure, Xdr(xdr_Device_GenericParms), &parms, Xdr(xdr_Device_Error), &resp, CallWait(io.timeout));
    return status != VI_SUCCESS ? status : StatusOfDeviceError(resp.error);
}

ViStatus Vxi11Link::ReadStatusByte(const IoSetup& io, ViUInt16& stb)
{
    unsigned char value = 0;
    const ViStatus status = Generic(device_readstb, io, &value);
    if (status == VI_SUCCESS)
        stb = value;
    return status;
}

ViStatus Vxi11Link::Clear(const IoSetup& io)
{
    return Generic(device_clear, io);
}

ViStatus Vxi11Link::Trigger(const IoSetup& io)
{
    return Generic(device_trigger, io);
}

ViStatus Vxi11Link::Remote(bool remote, const IoSetup& io)
{
    return Generic(remote ? device_remote : device_local, io);
}

ViStatus Vxi11Link::LockDevice(ViUInt32 timeout)
{
    std::lock_guard lock(m_mutex);
    Device_LockParms parms{};
    parms.lid = m_lid;
    parms.flags = timeout ? vxi11::kWaitLock : 0;
    parms.lock_timeout = timeout;
    Device_Error resp{};
    const ViStatus status =
        Call(device_lock, Xdr(xdr_Device_LockParms), &parms, Xdr(xdr_Device_Error), &resp, CallWait(timeout));
    return status != VI_SUCCESS ? status : StatusOfDeviceError(resp.error);
}

ViStatus Vxi11Link::UnlockDevice()
{
    std::lock_guard lock(m_mutex);
    Device_Link lid = m_lid;
    Device_Error resp{};
    const ViStatus status = Call(device_unlock, Xdr(xdr_Device_Link), &lid, Xdr(xdr_Device_Error), &resp, kShortCall);
    return status != VI_SUCCESS ? status : StatusOfDeviceError(resp.error);
}

ViStatus Vxi11Link::SetServiceRequestHandler(std::function<void()> onRequest)
{
    std::lock_guard lock(m_mutex);
    Device_Error resp{};
    if (onRequest && !m_interrupt) {
        auto channel = InterruptChannel::Listen(m_local);
        if (!channel)
            return VI_ERROR_SYSTEM_ERROR;
        Device_RemoteFunc where{};
        where.hostAddr = ntohl(channel->Address().sin_addr.s_addr);
        where.hostPort = ntohs(channel->Address().sin_port);
        where.progNum = DEVICE_INTR;
        where.progVers = DEVICE_INTR_VERSION;
        where.progFamily = DEVICE_TCP;
        const ViStatus status =
            Call(create_intr_chan, Xdr(xdr_Device_RemoteFunc), &where, Xdr(xdr_Device_Error), &resp, kShortCall);
        if (status != VI_SUCCESS)
            return status;
        if (resp.error != vxi11::kNoError)
            return StatusOfDeviceError(resp.error);
        m_interrupt = std::move(channel);
    }
    if (m_interrupt)
        m_interrupt->SetHandler(onRequest);
    if (!m_interrupt)
        return VI_SUCCESS;
    // The handle names the link; each link has a channel of its own.
    char handle[sizeof m_lid];
    std::memcpy(handle, &m_lid, sizeof handle);
    Device_EnableSrqParms parms{};
    parms.lid = m_lid;
    parms.enable = onRequest ? TRUE : FALSE;
    parms.handle.handle_len = sizeof handle;
    parms.handle.handle_val = handle;
    const ViStatus status =
        Call(device_enable_srq, Xdr(xdr_Device_EnableSrqParms), &parms, Xdr(xdr_Device_Error), &resp, kShortCall);
    return status != VI_SUCCESS ? status : StatusOfDeviceError(resp.error);
}

ViStatus Vxi11Link::AbortCall()
{
    if (!m_busy)
        return VI_SUCCESS;
    sockaddr_in at = m_server;
    at.sin_port = htons(m_abortPort);
    net::Fd fd = net::ConnectWithin(at, kShortCall);
    if (!fd)
        return StatusOfConnect(errno);
    int socket = fd.Get();
    CLIENT* client = clnttcp_create(&at, DEVICE_ASYNC, DEVICE_ASYNC_VERSION, &socket, 0, 0);
    if (!client)
        return VI_ERROR_IO;
    Device_Link lid = m_lid;
    Device_Error resp{};
    const clnt_stat status = clnt_call(client, device_abort, Xdr(xdr_Device_Link), reinterpret_cast<char*>(&lid),
                                       Xdr(xdr_Device_Error), reinterpret_cast<char*>(&resp), Timeval(kShortCall));
    clnt_destroy(client);
    if (status != RPC_SUCCESS)
        return status == RPC_TIMEDOUT ? VI_ERROR_TMO : VI_ERROR_CONN_LOST;
    return StatusOfDeviceError(resp.error);
}

ViStatus Vxi11Link::GetAttribute(ViAttr attribute, void* out)
{
    const auto text = [out](const std::string& value) {
        const std::size_t n = std::min<std::size_t>(value.size(), VI_FIND_BUFLEN - 1);
        std::memcpy(out, value.data(), n);
        static_cast<char*>(out)[n] = '\0';
        return VI_SUCCESS;
    };
    switch (attribute) {
    case VI_ATTR_TCPIP_ADDR: {
        char dotted[INET_ADDRSTRLEN] = "";
        ::inet_ntop(AF_INET, &m_server.sin_addr, dotted, sizeof dotted);
        return text(dotted);
    }
    case VI_ATTR_TCPIP_HOSTNAME:
        return text(m_name.host);
    case VI_ATTR_TCPIP_DEVICE_NAME:
        return text(m_name.device);
    case VI_ATTR_IO_PROT: {
        const ViUInt16 normal = VI_PROT_NORMAL;
        std::memcpy(out, &normal, sizeof normal);
        return VI_SUCCESS;
    }
    default:
        return VI_ERROR_NSUP_ATTR;
    }
}

ViStatus Vxi11Link::SetAttribute(ViAttr attribute, ViAttrState value)
{
    switch (attribute) {
    case VI_ATTR_IO_PROT:
        // A VXI-11 link has one protocol; the 488.1 variants are GPIB's.
        return value == VI_PROT_NORMAL ? VI_SUCCESS : VI_ERROR_NSUP_ATTR_STATE;
    case VI_ATTR_TCPIP_ADDR:
    case VI_ATTR_TCPIP_HOSTNAME:
    case VI_ATTR_TCPIP_DEVICE_NAME:
        return VI_ERROR_ATTR_READONLY;
    default:
        return VI_ERROR_NSUP_ATTR;
    }
}

}  // namespace visasim::lan
