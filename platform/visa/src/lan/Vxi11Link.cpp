/*
 * Carries VISA operations to a VXI-11 device as RPC calls. Open asks the portmapper for the core
 * port, connects there and creates the link, whose id later requests name. Operations take
 * m_mutex, work out a deadline and go through Call, which turns RPC failures into VISA statuses
 * and remembers a lost connection; the device's own error in the reply is translated separately by
 * StatusOfDeviceError. AbortCall stays outside the mutex and uses a connection of its own, so it
 * can reach the server while Read or Write waits. Service requests come in over an
 * InterruptChannel made on first need.
 */
#include "lan/Vxi11Link.h"

#include "lan/RpcMessage.h"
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
// StatusOfDeviceError needs this code even where the VISA headers in use do not define it.
#define VI_ERROR_SESN_NLOCKED VI_STATUS_(0xBFFF009Cu)
#endif

namespace visasim::lan {
namespace {

using Clock = rpc::Clock;
using rpc::CallStatus;
using rpc::Xdr;
using std::chrono::milliseconds;

// A call's deadline is its time-out and this much more: the server, told
// the time left less this, reports its own time-out before the library
// gives up on the reply.
constexpr milliseconds kReplyMargin{200};
// Bounds the calls for which the caller gives no time-out: closing, unlocking, service request
// set-up and abort.
constexpr milliseconds kShortCall{1000};
// Largest piece asked for in one read, and the ceiling Open puts on a write's piece. The reply
// limit below is built on it, so raising one raises the other.
constexpr ViUInt32 kReadChunk = 1 << 20;
// A reply record holds at most one chunk of data and its small header.
constexpr rpc::RecordLimits kReplyLimits{kReadChunk + 4096, 64};

// VI_TMO_INFINITE taken as milliseconds would end after some 49 days, so it becomes a year. A
// time-out of 0 still leaves the margin of 200 ms for the answer to arrive.
Clock::time_point DeadlineOf(ViUInt32 timeout)
{
    if (timeout == VI_TMO_INFINITE)
        return Clock::now() + std::chrono::hours(24 * 365);
    return Clock::now() + milliseconds(timeout) + kReplyMargin;
}

// The time-out the server is given: what is left of the call's.
unsigned long IoTimeoutLeft(ViUInt32 timeout, Clock::time_point deadline)
{
    if (timeout == VI_TMO_INFINITE)
        return VI_TMO_INFINITE;
    // With a time-out of 2000 the deadline starts 2200 ms away; 500 ms into the call this gives
    // 2200 - 500 - 200 = 1500. Past the end it gives 0, where a negative number cast to unsigned
    // would become a huge time-out.
    const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now() - kReplyMargin).count();
    return static_cast<unsigned long>(std::max<long long>(0, left));
}

milliseconds Left(Clock::time_point deadline)
{
    // Clamped at 0, so a passed deadline reaches ConnectWithin as no time left and not as a
    // negative duration.
    return std::max(milliseconds(0), std::chrono::duration_cast<milliseconds>(deadline - Clock::now()));
}

ViStatus StatusOfConnect(int error)
{
    return error == ETIMEDOUT ? VI_ERROR_TMO : VI_ERROR_RSRC_NFOUND;
}

ViStatus StatusOfCall(CallStatus status)
{
    switch (status) {
    case CallStatus::Ok:
        return VI_SUCCESS;
    case CallStatus::TimedOut:
        return VI_ERROR_TMO;
    case CallStatus::Failed:
        return VI_ERROR_IO;
    case CallStatus::Lost:
        break;
    }
    return VI_ERROR_CONN_LOST;
}

// An RPC client of `program` on `address`, connected before `deadline`.
ViStatus ConnectClient(const sockaddr_in& address, unsigned long program, unsigned long version,
                       Clock::time_point deadline, std::unique_ptr<rpc::RpcClient>& out)
{
    net::Fd fd = net::ConnectWithin(address, Left(deadline));
    // Nothing may come between the connect and this use of errno, which another call could
    // overwrite.
    if (!fd)
        return StatusOfConnect(errno);
    net::SetNoDelay(fd.Get());
    out = std::make_unique<rpc::RpcClient>(std::move(fd), program, version, kReplyLimits);
    return VI_SUCCESS;
}

// The core channel's port from the portmapper (program 100000, version 2)
// on the instrument's host; 0 when it is not registered.
ViStatus AskPort(const sockaddr_in& host, Clock::time_point deadline, unsigned short& port)
{
    sockaddr_in mapper = host;
    mapper.sin_port = htons(PMAPPORT);
    std::unique_ptr<rpc::RpcClient> client;
    if (const ViStatus status = ConnectClient(mapper, PMAPPROG, PMAPVERS, deadline, client); status != VI_SUCCESS)
        return status;
    pmap query{DEVICE_CORE, DEVICE_CORE_VERSION, IPPROTO_TCP, 0};
    u_long answer = 0;
    const CallStatus status = client->Call(PMAPPROC_GETPORT, Xdr(xdr_pmap), &query, Xdr(xdr_u_long), &answer, deadline);
    if (status == CallStatus::TimedOut)
        return VI_ERROR_TMO;
    // A portmapper answers 0 for a program it does not have, so 0 counts as not found, as do
    // numbers that no TCP port can have. `port` is written only on success.
    if (status != CallStatus::Ok || answer == 0 || answer > 0xFFFF)
        return VI_ERROR_RSRC_NFOUND;
    port = static_cast<unsigned short>(answer);
    return VI_SUCCESS;
}

}  // namespace

// Codes without a case of their own come out as VI_ERROR_IO, so an unexpected number from a server
// cannot pass for success.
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
    // One deadline for the whole open: portmapper, connection and link.
    const auto deadline = Clock::now() + timeout;
    const auto host = net::Resolve(name.host, 0);
    if (!host)
        return VI_ERROR_RSRC_NFOUND;
    unsigned short port = 0;
    if (const ViStatus status = AskPort(*host, deadline, port); status != VI_SUCCESS)
        return status;
    sockaddr_in server = *host;
    server.sin_port = htons(port);
    std::unique_ptr<rpc::RpcClient> core;
    if (const ViStatus status = ConnectClient(server, DEVICE_CORE, DEVICE_CORE_VERSION, deadline, core);
        status != VI_SUCCESS)
        return status;
    // The local end of the core connection is an address from which this machine reaches the
    // server. SetServiceRequestHandler later hands it to InterruptChannel::Listen, for the channel
    // the server is to connect back to.
    sockaddr_in local{};
    socklen_t length = sizeof local;
    ::getsockname(core->Fd(), reinterpret_cast<sockaddr*>(&local), &length);

    Create_LinkParms parms{};
    parms.clientId = static_cast<long>(::getpid());
    parms.lockDevice = FALSE;
    parms.lock_timeout = 0;
    // The XDR struct takes a mutable char pointer, hence a local copy, which must live until the
    // call returns.
    std::string device = name.device;
    parms.device = device.data();
    Create_LinkResp resp{};
    const CallStatus status =
        core->Call(create_link, Xdr(xdr_Create_LinkParms), &parms, Xdr(xdr_Create_LinkResp), &resp, deadline);
    // resp.error means something only once the call itself succeeded, so the RPC status is judged
    // first. Call failures other than a time-out count as no such resource, since there is no link
    // yet to lose.
    if (status != CallStatus::Ok || resp.error != vxi11::kNoError) {
        return status == CallStatus::TimedOut ? VI_ERROR_TMO
               : status != CallStatus::Ok     ? VI_ERROR_RSRC_NFOUND
                                              : StatusOfDeviceError(resp.error);
    }
    // The server's limit is held between 1024 and kReadChunk: 0 becomes 1024, 4 MiB becomes 1 MiB.
    // A limit of 0 would have Write sending empty pieces without ever advancing.
    out.reset(new Vxi11Link(name, std::move(core), server, local, resp.lid, resp.abortPort,
                            std::clamp<unsigned long>(resp.maxRecvSize, 1024, kReadChunk)));
    return VI_SUCCESS;
}

Vxi11Link::Vxi11Link(LanResourceName name, std::unique_ptr<rpc::RpcClient> core, sockaddr_in server, sockaddr_in local,
                     long lid, unsigned short abortPort, unsigned long maxReceive)
    : LanLink(name), m_name(std::move(name)), m_core(std::move(core)), m_server(server), m_local(local), m_lid(lid),
      m_abortPort(abortPort), m_maxReceive(maxReceive)
{
}

Vxi11Link::~Vxi11Link()
{
    std::unique_lock lock(m_mutex);
    if (!m_lost) {
        // One short deadline for all the calls that close the link.
        const auto deadline = Clock::now() + kShortCall;
        // Service requests are turned off and the channel taken down while the link id is still
        // valid; destroy_link comes last. Results are ignored, as a destructor has no way to
        // return them. If one call loses the connection, Call refuses the rest at once.
        if (m_interrupt) {
            Device_EnableSrqParms off{};
            off.lid = m_lid;
            off.enable = FALSE;
            Device_Error error{};
            Call(device_enable_srq, Xdr(xdr_Device_EnableSrqParms), &off, Xdr(xdr_Device_Error), &error, deadline);
            Call(destroy_intr_chan, Xdr(xdr_void), nullptr, Xdr(xdr_Device_Error), &error, deadline);
        }
        Device_Link lid = m_lid;
        Device_Error error{};
        Call(destroy_link, Xdr(xdr_Device_Link), &lid, Xdr(xdr_Device_Error), &error, deadline);
    }
    lock.unlock();
    m_interrupt.reset();  // outside the lock: its handler may be running
}

// Gives the RPC outcome alone: VI_SUCCESS means that a reply was decoded into `out`, whose error
// field the caller still has to check. Once m_lost is set it is never cleared, so later calls fail
// at once without touching the socket. A time-out does not set it, so later calls still go out.
ViStatus Vxi11Link::Call(unsigned long procedure, xdrproc_t inProc, void* in, xdrproc_t outProc, void* out,
                         Clock::time_point deadline, const std::function<void(std::size_t)>& beforeResults)
{
    if (m_lost)
        return VI_ERROR_CONN_LOST;
    const CallStatus status = m_core->Call(procedure, inProc, in, outProc, out, deadline, beforeResults);
    // A broken connection or a peer that speaks something else: the link
    // is gone either way.
    if (status == CallStatus::Lost)
        m_lost = true;
    return StatusOfCall(status);
}

// Sends the data in pieces of at most m_maxReceive bytes, all under one deadline that starts once
// the mutex is held. After a failure `written` holds what the server accepted before it.
ViStatus Vxi11Link::Write(const ViByte* data, ViUInt32 count, const IoSetup& io, ViUInt32& written)
{
    std::lock_guard lock(m_mutex);
    const auto deadline = DeadlineOf(io.timeout);
    written = 0;
    // A do loop, so that a count of 0 still sends one empty write, which can carry END.
    do {
        const ViUInt32 chunk = static_cast<ViUInt32>(std::min<unsigned long>(count - written, m_maxReceive));
        // With 2500 bytes and a limit of 1024 the pieces are 1024, 1024 and 452, and only the
        // third can carry END. If the server takes just 400 of those 452, the other 52 go out in
        // one more piece, again marked as last.
        const bool last = written + chunk == count;
        Device_WriteParms parms{};
        parms.lid = m_lid;
        parms.io_timeout = IoTimeoutLeft(io.timeout, deadline);
        parms.lock_timeout = 0;
        parms.flags = last && io.sendEnd ? vxi11::kEnd : 0;
        parms.data.data_len = chunk;
        parms.data.data_val = const_cast<char*>(reinterpret_cast<const char*>(data + written));
        Device_WriteResp resp{};
        // Raised around the RPC alone: AbortCall reads it, without the mutex, to learn whether
        // there is a transfer to stop.
        m_busy = true;
        const ViStatus status =
            Call(device_write, Xdr(xdr_Device_WriteParms), &parms, Xdr(xdr_Device_WriteResp), &resp, deadline);
        m_busy = false;
        if (status != VI_SUCCESS)
            return status;
        if (resp.error != vxi11::kNoError)
            return StatusOfDeviceError(resp.error);
        // A server that takes nothing, or claims more than it was sent,
        // would make this loop run for ever.
        if ((resp.size == 0 && chunk > 0) || resp.size > chunk)
            return VI_ERROR_IO;
        written += static_cast<ViUInt32>(resp.size);
    } while (written < count);
    return VI_SUCCESS;
}

// Asks again until END, the termination character or a full buffer ends the read. `got` keeps the
// bytes of earlier replies even when a later one fails. A count of 0 returns VI_SUCCESS_MAX_CNT
// without asking the device.
ViStatus Vxi11Link::Read(ViByte* data, ViUInt32 count, const IoSetup& io, ViUInt32& got)
{
    std::lock_guard lock(m_mutex);
    const auto deadline = DeadlineOf(io.timeout);
    got = 0;
    while (got < count) {
        Device_ReadParms parms{};
        parms.lid = m_lid;
        parms.requestSize = std::min<ViUInt32>(count - got, kReadChunk);
        parms.io_timeout = IoTimeoutLeft(io.timeout, deadline);
        parms.lock_timeout = 0;
        parms.flags = io.termCharEnabled ? vxi11::kTermCharSet : 0;
        parms.termChar = static_cast<char>(io.termChar);
        Device_ReadResp resp{};
        // The data decodes into a buffer as long as the rest of the reply,
        // so a declared length past it fails instead of being reserved:
        // the caller's own when the rest fits there (no copy), else ours.
        const auto giveBuffer = [&](std::size_t left) {
            // The data's own length word takes 4 of the bytes left, hence the + 4: data from such
            // a reply cannot overrun the count - got bytes still free. Setting data_val beforehand
            // also keeps the XDR routine from allocating a buffer that would have to be freed.
            if (left <= std::size_t{count - got} + 4) {
                resp.data.data_val = reinterpret_cast<char*>(data + got);
                return;
            }
            m_readBuffer.resize(left);
            resp.data.data_val = m_readBuffer.data();
        };
        m_busy = true;
        const ViStatus status =
            Call(device_read, Xdr(xdr_Device_ReadParms), &parms, Xdr(xdr_Device_ReadResp), &resp, deadline, giveBuffer);
        m_busy = false;
        if (status != VI_SUCCESS)
            return status;
        // A failed reply's data was never delivered.
        if (resp.error != vxi11::kNoError)
            return StatusOfDeviceError(resp.error);
        const ViUInt32 n = resp.data.data_len;
        const long reason = resp.reason;
        // More than was asked for, or nothing and no reason to stop: the
        // peer does not follow the protocol.
        if (n > parms.requestSize || (n == 0 && !(reason & (vxi11::kReasonEnd | vxi11::kReasonTermChar))))
            return VI_ERROR_IO;
        // Only data decoded into m_readBuffer needs the copy. The size check above has to come
        // first, as it bounds n by the room left in `data`.
        if (n > 0 && resp.data.data_val != reinterpret_cast<char*>(data + got))
            std::memcpy(data + got, resp.data.data_val, n);
        got += n;
        // END is looked at before the termination character, so a reply with both returns
        // VI_SUCCESS. With suppressEnd set, END is passed over and reading goes on: 100 of 300
        // bytes that arrive with END lead to a request for the other 200.
        if ((reason & vxi11::kReasonEnd) && !io.suppressEnd)
            return VI_SUCCESS;
        if (reason & vxi11::kReasonTermChar)
            return VI_SUCCESS_TERM_CHAR;
        if (n == 0)
            return VI_ERROR_IO;  // END suppressed, and a device that keeps ending with nothing
    }
    // The buffer is full and the last reply gave no reason that ends the read, so the device may
    // have more to send.
    return VI_SUCCESS_MAX_CNT;
}

// Shared by the calls that send only the link, flags and time-outs. `stb` picks the reply type,
// because the status byte reply carries a value beside the error. That value is stored even when
// the device reports an error; ReadStatusByte passes it on only on success.
ViStatus Vxi11Link::Generic(unsigned long procedure, const IoSetup& io, unsigned char* stb)
{
    std::lock_guard lock(m_mutex);
    const auto deadline = DeadlineOf(io.timeout);
    Device_GenericParms parms{};
    parms.lid = m_lid;
    parms.flags = 0;
    parms.lock_timeout = 0;
    parms.io_timeout = IoTimeoutLeft(io.timeout, deadline);
    if (stb) {
        Device_ReadStbResp resp{};
        const ViStatus status =
            Call(procedure, Xdr(xdr_Device_GenericParms), &parms, Xdr(xdr_Device_ReadStbResp), &resp, deadline);
        if (status != VI_SUCCESS)
            return status;
        *stb = resp.stb;
        return StatusOfDeviceError(resp.error);
    }
    Device_Error resp{};
    const ViStatus status =
        Call(procedure, Xdr(xdr_Device_GenericParms), &parms, Xdr(xdr_Device_Error), &resp, deadline);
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
    // A time-out of 0 asks for the lock without waiting. Otherwise the server is told to wait up
    // to `timeout`, and DeadlineOf adds the margin so that its refusal can arrive before the
    // client gives up. m_mutex is held meanwhile, so other calls on the core channel wait too.
    parms.flags = timeout ? vxi11::kWaitLock : 0;
    parms.lock_timeout = timeout;
    Device_Error resp{};
    const ViStatus status =
        Call(device_lock, Xdr(xdr_Device_LockParms), &parms, Xdr(xdr_Device_Error), &resp, DeadlineOf(timeout));
    return status != VI_SUCCESS ? status : StatusOfDeviceError(resp.error);
}

ViStatus Vxi11Link::UnlockDevice()
{
    std::lock_guard lock(m_mutex);
    Device_Link lid = m_lid;
    Device_Error resp{};
    const ViStatus status =
        Call(device_unlock, Xdr(xdr_Device_Link), &lid, Xdr(xdr_Device_Error), &resp, Clock::now() + kShortCall);
    return status != VI_SUCCESS ? status : StatusOfDeviceError(resp.error);
}

// An empty `onRequest` turns service requests off. The channel, once made, stays for the next
// handler; without a channel there is nothing to turn off and no call is made.
ViStatus Vxi11Link::SetServiceRequestHandler(std::function<void()> onRequest)
{
    std::lock_guard lock(m_mutex);
    Device_Error resp{};
    if (onRequest && !m_interrupt) {
        // Listening starts before create_intr_chan, because that call gives the server the address
        // to connect to. The channel becomes m_interrupt only when the server has accepted it; a
        // failure drops it, and the next call with a handler starts afresh.
        auto channel = InterruptChannel::Listen(m_local, m_server);
        if (!channel)
            return VI_ERROR_SYSTEM_ERROR;
        // Address and port go in as host-order numbers, since XDR puts them into network order
        // itself.
        Device_RemoteFunc where{};
        where.hostAddr = ntohl(channel->Address().sin_addr.s_addr);
        where.hostPort = ntohs(channel->Address().sin_port);
        where.progNum = DEVICE_INTR;
        where.progVers = DEVICE_INTR_VERSION;
        where.progFamily = DEVICE_TCP;
        const ViStatus status = Call(create_intr_chan, Xdr(xdr_Device_RemoteFunc), &where, Xdr(xdr_Device_Error), &resp,
                                     Clock::now() + kShortCall);
        if (status != VI_SUCCESS)
            return status;
        if (resp.error != vxi11::kNoError)
            return StatusOfDeviceError(resp.error);
        m_interrupt = std::move(channel);
    }
    // The handler goes in before the device is told to send, so that the first request finds it in
    // place.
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
    const ViStatus status = Call(device_enable_srq, Xdr(xdr_Device_EnableSrqParms), &parms, Xdr(xdr_Device_Error),
                                 &resp, Clock::now() + kShortCall);
    return status != VI_SUCCESS ? status : StatusOfDeviceError(resp.error);
}

// Must not take m_mutex: the Read or Write to be stopped holds it while it waits. The members used
// here are const or atomic, and the RPC client is a local one, so the core channel is left alone.
// When no transfer is under way it succeeds without connecting.
ViStatus Vxi11Link::AbortCall()
{
    if (!m_busy)
        return VI_SUCCESS;
    const auto deadline = Clock::now() + kShortCall;
    sockaddr_in at = m_server;
    at.sin_port = htons(m_abortPort);
    std::unique_ptr<rpc::RpcClient> client;
    if (const ViStatus status = ConnectClient(at, DEVICE_ASYNC, DEVICE_ASYNC_VERSION, deadline, client);
        status != VI_SUCCESS)
        return status;
    Device_Link lid = m_lid;
    Device_Error resp{};
    const CallStatus status =
        client->Call(device_abort, Xdr(xdr_Device_Link), &lid, Xdr(xdr_Device_Error), &resp, deadline);
    if (status != CallStatus::Ok)
        return status == CallStatus::TimedOut ? VI_ERROR_TMO : VI_ERROR_CONN_LOST;
    return StatusOfDeviceError(resp.error);
}

ViStatus Vxi11Link::GetTransportAttribute(ViAttr attribute, void* out)
{
    // `out` must have room for VI_FIND_BUFLEN characters: a longer name is cut to VI_FIND_BUFLEN -
    // 1 and still gets its terminator.
    const auto text = [out](const std::string& value) {
        const std::size_t n = std::min<std::size_t>(value.size(), VI_FIND_BUFLEN - 1);
        std::memcpy(out, value.data(), n);
        static_cast<char*>(out)[n] = '\0';
        return VI_SUCCESS;
    };
    switch (attribute) {
    // This is the address the link is connected to, while the host name attribute gives the host
    // as the resource name has it.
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
        // The caller has to provide room for a ViUInt16; memcpy makes no demand on how `out` is
        // aligned.
        std::memcpy(out, &normal, sizeof normal);
        return VI_SUCCESS;
    }
    default:
        return VI_ERROR_NSUP_ATTR;
    }
}

// Nothing is stored: setting the one supported protocol succeeds without effect. Attributes that
// exist but are fixed are told apart from those a link does not have, as read-only against not
// supported.
ViStatus Vxi11Link::SetTransportAttribute(ViAttr attribute, ViAttrState value)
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
