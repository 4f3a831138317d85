/*
 * Serves simulated instruments to VXI-11 clients over two TCP channels, core and abort, whose
 * ports are registered with rpcbind. A connection loop reads the RPC records: a core record goes
 * to a worker, one at a time per connection, while an abort record is answered on the loop itself,
 * so it can reach a call that still waits on a worker. Both pass through Handle, which notes the
 * calling connection in a thread-local that the procedures use to tell whose link they may touch.
 * Service requests go the other way, from the instrument to the client, over an interrupt channel
 * the client asked for.
 */
#include "Vxi11Server.h"

#include "lan/RpcMessage.h"
#include "lan/RpcRecord.h"
#include "lan/Vxi11Codes.h"
#include "rpc/vxi11.h"
#include "rpc/vxi11_intr.h"
#include "sim/PrintableText.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <rpc/pmap_clnt.h>
#include <sys/socket.h>
#include <unistd.h>

namespace benchserver {

namespace rpc = visasim::rpc;
namespace vxi11 = visasim::vxi11;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

namespace {

// The procedures reach the connection they were called on through this,
// set by the worker (or the loop, for the abort channel) for one call.
thread_local Vxi11Server::Connection* t_connection = nullptr;

// 1 MiB (1048576 bytes): told to clients as the largest write, and also the most that one read
// reserves and returns.
constexpr unsigned long kMaxReceiveSize = 1 << 20;
// Besides pacing the loop, this bounds the send in Refuse, which runs on the loop and would hold
// up the other connections.
constexpr milliseconds kTick{100};
// Short enough that a stop within a second never waits for them.
constexpr milliseconds kInterruptConnectTimeout{500};
// The send runs under the connection's interruptMutex, so EndConnection may have to wait this long
// for it.
constexpr milliseconds kInterruptSendTimeout{500};
// For core replies only, which are sent from a worker; Handle gives abort replies no time at all.
constexpr milliseconds kReplySendTimeout{2000};
// The tags come back from the loop in Accepted, where they tell which listener a client connected
// to.
constexpr int kCoreTag = 0;
constexpr int kAbortTag = 1;

// Time-outs are 32 bits on the wire, so at most 4294967295 ms, about 49.7 days: the signed type
// holds that and adding it to the clock does not overflow.
milliseconds Ms(unsigned long value)
{
    return milliseconds(static_cast<long long>(value));
}

}  // namespace

// One client connection, on the core or the abort channel.
class Vxi11Server::Connection final : public LoopSession, public std::enable_shared_from_this<Connection> {
public:
    // The 4096 bytes above the message limit leave room for the call header and the other
    // arguments, so a write of exactly maxMessage bytes still fits in a record.
    Connection(Vxi11Server& server, int id, bool abortChannel, net::Fd fd, const sockaddr_in& peer)
        : LoopSession(std::move(fd), peer), id(id), abortChannel(abortChannel), m_server(server),
          m_reader(rpc::RecordLimits{server.m_limits.maxMessage + 4096, 64})
    {
    }

    // False ends the connection. A receive that would block or was interrupted is no failure:
    // Process then just finds no new record.
    bool Readable() override
    {
        const long n = m_reader.ReceiveFrom(Fd());
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
            return false;
        return Process();
    }
    // The next record may already lie whole in the reader, and then no new bytes would make the
    // socket readable. This is also where a reply that a worker could not send ends the
    // connection.
    bool Resume() override { return !broken && Process(); }
    bool Busy() const override { return busy; }
    void Closed() override { m_server.EndConnection(*this); }

    // Links store this number as their owner, and Begin compares it on each call.
    const int id;
    const bool abortChannel;
    // Set on the loop and cleared by a worker, hence atomic.
    std::atomic<bool> busy{false};
    std::atomic<bool> broken{false};  // an answer could not be sent
    std::mutex interruptMutex;        // guards the two below
    net::Fd interrupt;
    // Raised before each interrupt call, so consecutive calls carry different xids.
    std::uint32_t interruptXid = 0;

private:
    // Runs the records that have come: the abort channel's at once, a core
    // channel's one at a time on the workers.
    bool Process()
    {
        // Several abort records that came together are all answered in one pass; a core channel
        // leaves the loop after handing over one.
        for (;;) {
            switch (m_reader.Next()) {
            case rpc::RecordState::NeedMore:
                return true;
            case rpc::RecordState::Malformed:
                m_server.m_log.Line("refused " + net::Describe(Peer()) + ": an RPC record in too many fragments (" +
                                    std::to_string(m_reader.Limits().maxFragments) + " and one per KiB)");
                return false;
            case rpc::RecordState::TooLong:
                Refuse();
                return false;
            case rpc::RecordState::Complete:
                break;
            }
            std::vector<char> record = m_reader.Take();
            if (abortChannel) {
                // Can run on the loop because Abort only sets a flag and the reply is sent without
                // waiting.
                m_server.Handle(*this, record);
                if (broken)
                    return false;
                continue;
            }
            // Set before the post: a quick worker could otherwise finish and clear the flag first,
            // and it would then stay true with no job left to clear it.
            busy = true;
            // The job holds a shared pointer, so the connection and its descriptor outlive the
            // call even if the loop lets go of the session meanwhile.
            m_server.m_pool->Post([self = shared_from_this(), record = std::move(record)] {
                self->m_server.Handle(*self, record);
                self->busy = false;
                // Comes after busy is cleared, so the woken loop sees the connection free and need
                // not wait out a tick to take up the next record.
                self->m_server.m_loop->Wake();
            });
            return true;
        }
    }

    // A record longer than the limit: the RPC's system error, when its xid
    // has come, and the connection ends.
    void Refuse()
    {
        m_server.m_log.Line("refused " + net::Describe(Peer()) + ": an RPC record longer than " +
                            std::to_string(m_reader.Limits().maxLength) + " bytes");
        std::uint32_t xid = 0;
        std::vector<char> wire;
        // This runs on the loop, so the client gets one tick to take the answer; the connection
        // ends whether or not it was sent.
        if (m_reader.FirstWord(xid) && rpc::EncodeReply(xid, SYSTEM_ERR, nullptr, nullptr, wire))
            rpc::SendAll(Fd(), wire.data(), wire.size(), Clock::now() + kTick);
    }

    Vxi11Server& m_server;
    // Touched only on the loop's side; a worker gets a record of its own, moved out of here, so no
    // lock is needed.
    rpc::RecordReader m_reader;
};

Vxi11Server::Vxi11Server(const DeviceDirectory& devices, Log& log, ServerLimits limits)
    : m_devices(devices), m_log(log), m_limits(limits)
{
    for (const auto& device : m_devices.All()) {
        // A plain pointer: a shared one, kept in the device's own handler, would make the device
        // own itself and never be freed.
        const visasim::SimDevice* raw = device.get();
        device->SetServiceRequestHandler([this, raw] { OnServiceRequest(raw); });
    }
}

// The handlers hold `this` and use the link and connection lists, so they are replaced with empty
// ones before the members go. The device directory is held by reference and must outlive the
// server.
Vxi11Server::~Vxi11Server()
{
    Stop();
    for (const auto& device : m_devices.All())
        device->SetServiceRequestHandler({});
}

bool Vxi11Server::Start(const sockaddr_in& address, const AllowList& allow, std::string& error)
{
    sockaddr_in any = address;
    // Port 0 lets the system choose. Clients learn the core port from rpcbind and the abort port
    // from the create_link reply.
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
    // Both sockets listen already, so a client that looks up a port right away can connect and
    // waits in the backlog until the loop starts.
    if (!pmap_set(DEVICE_CORE, DEVICE_CORE_VERSION, IPPROTO_TCP, m_corePort) ||
        !pmap_set(DEVICE_ASYNC, DEVICE_ASYNC_VERSION, IPPROTO_TCP, m_abortPort)) {
        // The core registration may have succeeded before the abort one failed, and must not stay
        // behind pointing at a server that did not start.
        pmap_unset(DEVICE_CORE, DEVICE_CORE_VERSION);
        error = "cannot register with rpcbind (is it running?)";
        return false;
    }
    m_registered = true;
    // The pool exists before the loop starts, since the first core record is posted to it.
    m_pool = std::make_unique<WorkerPool>(m_limits.workers);
    m_loop = std::make_unique<ConnectionLoop>(
        m_log, allow, m_limits.maxConnections, kTick,
        [this](int tag, net::Fd fd, const sockaddr_in& peer) { return Accepted(tag, std::move(fd), peer); });
    m_loop->Listen(m_core.Get(), kCoreTag);
    m_loop->Listen(m_abort.Get(), kAbortTag);
    m_loop->Start();
    return true;
}

void Vxi11Server::Stop()
{
    // Makes a second call, such as the destructor's after an explicit stop, do nothing. The flag
    // is also what waiting exchanges poll through AbortOf, so it is set before anything is waited
    // for.
    if (m_stop.exchange(true))
        return;
    // Calls that wait see the stop (or their link's abort) within a tick;
    // the workers end with them, then the connections.
    m_links.AbortAll();
    // Jobs end with a Wake on the loop, so the loop has to exist until the last of them is done.
    m_pool.reset();
    m_loop.reset();
    // A server whose Start failed has nothing registered and leaves rpcbind alone.
    if (m_registered) {
        pmap_unset(DEVICE_CORE, DEVICE_CORE_VERSION);
        pmap_unset(DEVICE_ASYNC, DEVICE_ASYNC_VERSION);
        m_registered = false;
    }
}

std::shared_ptr<LoopSession> Vxi11Server::Accepted(int tag, net::Fd fd, const sockaddr_in& peer)
{
    auto connection = std::make_shared<Connection>(*this, m_nextConnection++, tag == kAbortTag, std::move(fd), peer);
    // OnServiceRequest searches this list too, possibly on another thread. The list holds weak
    // pointers, so it keeps no closed connection alive, and each accept drops the expired ones.
    std::lock_guard lock(m_connectionsMutex);
    m_connections.remove_if([](const std::weak_ptr<Connection>& c) { return c.expired(); });
    m_connections.push_back(connection);
    return connection;
}

// Runs on a worker for the core channel and on the loop for the abort channel; the thread-local is
// set only while Answer runs.
void Vxi11Server::Handle(Connection& connection, const std::vector<char>& record)
{
    t_connection = &connection;
    std::vector<char> wire;
    Answer(record, wire);
    t_connection = nullptr;
    // The abort channel is answered on the loop, which never waits for a
    // client that does not read: what does not go at once ends it.
    const auto deadline = Clock::now() + (connection.abortChannel ? milliseconds(0) : kReplySendTimeout);
    // An empty reply means the record was no RPC call; it counts as a failed send and so ends the
    // connection. For a core channel, broken is set before busy is cleared, so Resume is sure to
    // see it.
    if (wire.empty() || !rpc::SendAll(connection.Fd(), wire.data(), wire.size(), deadline))
        connection.broken = true;
}

void Vxi11Server::EndConnection(Connection& connection)
{
    // Begin accepts a link only from the connection that made it, so after this one has gone
    // nobody could use or destroy its links.
    for (long lid : m_links.LinksOf(connection.id))
        m_links.Destroy(lid);
    // Waits for an interrupt call that is being sent; later service requests find no channel and
    // skip this connection.
    std::lock_guard lock(connection.interruptMutex);
    connection.interrupt.Reset();
}

// Finds the link for a procedure, or null if it is unknown or not the caller's. The shared pointer
// keeps the link alive for the whole call, even if it is destroyed meanwhile.
std::shared_ptr<Link> Vxi11Server::Begin(long lid)
{
    auto link = m_links.Find(lid);
    // Another connection's link is as good as none.
    if (!link || !t_connection || link->connection != t_connection->id)
        return nullptr;
    // An abort counts only for the call in progress, so one left over from earlier must not end
    // this call. A stop is not lost by this, as AbortOf reads m_stop too.
    link->aborted = false;
    return link;
}

// Reading the flag also clears it, so one abort ends one wait, while a stop ends them all. The
// link is captured by reference: the caller must hold its shared pointer until the exchange
// returns.
visasim::MessageExchange::Aborted Vxi11Server::AbortOf(Link& link)
{
    return [this, &link] { return link.aborted.exchange(false) || m_stop; };
}

// Outcomes other than a time-out or an abort are no errors; for a read, DeviceRead tells them
// apart in the reply's reason.
long Vxi11Server::ErrorOf(visasim::MessageExchange::Outcome outcome)
{
    using Outcome = visasim::MessageExchange::Outcome;
    return outcome == Outcome::TimedOut  ? vxi11::kIoTimeout
           : outcome == Outcome::Aborted ? vxi11::kAbort
                                         : vxi11::kNoError;
}

void Vxi11Server::CreateLink(const Create_LinkParms& in, Create_LinkResp& out)
{
    out = {};
    // A null name becomes an empty one, which is looked up like any other.
    const std::string name = in.device ? in.device : "";
    const std::string shown = visasim::PrintableText(name);  // the client's bytes, for the log
    const std::string from = t_connection ? net::Describe(t_connection->Peer()) : "?";
    auto device = m_devices.Find(name);
    if (!device || device->Open() != VI_SUCCESS) {  // the bench's fail_open, as in-process
        m_log.Line("refused " + from + ": no device '" + shown + "'");
        out.error = vxi11::kDeviceNotAccessible;
        return;
    }
    // The client's address is kept with the link because an abort comes on another connection and
    // can be matched only by it.
    auto link = m_links.Create(t_connection ? t_connection->id : 0, name, device,
                               t_connection ? t_connection->Peer().sin_addr.s_addr : 0);
    // The lock needs a link to belong to, so the link is made first and destroyed again if the
    // lock is not had. Unlike device_lock, this asks to wait whatever the client's flags, up to
    // lock_timeout.
    if (in.lockDevice) {
        if (const long error = m_links.Lock(*link, true, Ms(in.lock_timeout)); error != vxi11::kNoError) {
            m_links.Destroy(link->id);
            m_log.Line("refused " + from + ": '" + shown + "' is locked");
            out.error = error;
            return;
        }
    }
    out.lid = link->id;
    out.abortPort = m_abortPort;
    out.maxRecvSize = kMaxReceiveSize;
    m_log.Line("link " + std::to_string(link->id) + " from " + from + " to " + shown + " (" +
               device->Config().name.Canonical() + ")" + (in.lockDevice ? ", locked" : ""));
}

// The procedures below only translate: the exchange (shared with the
// library's in-process sessions) collects the message, keeps the reply and
// applies the bench's faults.
void Vxi11Server::DeviceWrite(const Device_WriteParms& in, Device_WriteResp& out)
{
    out = {};
    auto link = Begin(in.lid);
    if (!link) {
        out.error = vxi11::kInvalidLinkId;
        return;
    }
    // Access comes before the exchange, so a client kept out by another link's lock adds nothing
    // to the message.
    if ((out.error = m_links.Access(*link, in.flags & vxi11::kWaitLock, Ms(in.lock_timeout))) != vxi11::kNoError)
        return;
    const std::string_view bytes(in.data.data_val, in.data.data_len);
    // The I/O time starts only now, after any wait for the lock: with a lock time-out of 5000 ms
    // and an I/O time-out of 2000 ms the call can take about 7000 ms.
    const auto outcome =
        link->exchange.Write(bytes, in.flags & vxi11::kEnd, Clock::now() + Ms(in.io_timeout), AbortOf(*link));
    // The size stays 0 after a time-out or an abort.
    if ((out.error = ErrorOf(outcome)) == vxi11::kNoError)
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
    // Without the flag the client's termChar is ignored and the setup keeps its default.
    visasim::MessageExchange::ReadSetup setup;
    if (in.flags & vxi11::kTermCharSet)
        setup.termChar = in.termChar;
    // The client's count is only a bound: no more than one reply size is
    // reserved for it. The exchange reads straight into the reply's buffer,
    // the one copy.
    const std::size_t room = std::min<std::size_t>(in.requestSize, kMaxReceiveSize);
    // From malloc, because xdr_free releases the reply with free. A request for 0 bytes still
    // allocates one, since malloc(0) may return null and would pass for a lack of memory.
    char* data = static_cast<char*>(std::malloc(room ? room : 1));
    if (!data) {
        out.error = vxi11::kOutOfResources;
        return;
    }
    std::size_t got = 0;
    const auto outcome = link->exchange.Read(data, room, setup, Clock::now() + Ms(in.io_timeout), got, AbortOf(*link));
    using Outcome = visasim::MessageExchange::Outcome;
    // A full buffer counts as the requested count only if it is all the client asked for. For a
    // request of 3145728 bytes, room is 1048576: when that fills, the reason stays 0 and the
    // client knows to read on.
    if (outcome == Outcome::Done)
        out.reason = vxi11::kReasonEnd;
    else if (outcome == Outcome::TermChar)
        out.reason = vxi11::kReasonTermChar;
    else if (outcome == Outcome::Count && got == in.requestSize)
        out.reason = vxi11::kReasonRequestCount;
    // Bytes read before a time-out or an abort go back along with the error. The buffer now
    // belongs to the reply.
    out.error = ErrorOf(outcome);
    out.data.data_val = data;
    out.data.data_len = static_cast<u_int>(got);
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
    // Reached only with access: otherwise the client gets the error and a status byte of 0.
    out.stb = link->exchange.StatusByte();
}

long Vxi11Server::Trigger(const Device_GenericParms& in)
{
    auto link = Begin(in.lid);
    if (!link)
        return vxi11::kInvalidLinkId;
    // The short test works because kNoError is 0 in VXI-11; Clear relies on it too.
    if (const long error = m_links.Access(*link, in.flags & vxi11::kWaitLock, Ms(in.lock_timeout)))
        return error;
    link->exchange.Trigger();
    return vxi11::kNoError;
}

long Vxi11Server::Clear(const Device_GenericParms& in)
{
    auto link = Begin(in.lid);
    if (!link)
        return vxi11::kInvalidLinkId;
    if (const long error = m_links.Access(*link, in.flags & vxi11::kWaitLock, Ms(in.lock_timeout)))
        return error;
    link->exchange.Clear();
    return vxi11::kNoError;
}

// Changes no state: the answer only says whether the link is valid and has access. Remote and
// local calls both end here.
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
    // Waits only if the client set the flag; otherwise lock_timeout has no say.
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
    // OnServiceRequest reads both fields under the same mutex, so it cannot see the new flag with
    // a half-written handle.
    std::lock_guard lock(link->mutex);
    link->srqEnabled = in.enable;
    // The handle is opaque and may contain zero bytes, so it is copied by length.
    link->srqHandle.assign(in.handle.handle_val, in.handle.handle_len);
    return vxi11::kNoError;
}

long Vxi11Server::DestroyLink(long lid)
{
    // Checks the owner first, since Destroy is given only a number and a client could otherwise
    // end another's link.
    if (!Begin(lid))
        return vxi11::kInvalidLinkId;
    return m_links.Destroy(lid) ? vxi11::kNoError : vxi11::kInvalidLinkId;
}

// Called before DeviceWrite, as a message may be spread over several writes. With a limit of 1000
// and 900 bytes collected, 100 more pass; 101 are refused.
long Vxi11Server::CheckMessageSize(const Device_WriteParms& in)
{
    auto link = Begin(in.lid);
    if (!link)
        return vxi11::kNoError;  // the write itself says why not
    if (link->exchange.Unsent() + in.data.data_len <= m_limits.maxMessage)
        return vxi11::kNoError;
    // The part collected so far goes too, so it cannot be joined to the next write.
    link->exchange.DiscardOutput();
    m_log.Line("link " + std::to_string(link->id) + ": a message longer than " + std::to_string(m_limits.maxMessage) +
               " bytes, dropped");
    return vxi11::kOutOfResources;
}

long Vxi11Server::CreateInterruptChannel(const Device_RemoteFunc& in)
{
    if (!t_connection)
        return vxi11::kChannelNotEstablished;
    if (in.progFamily != DEVICE_TCP || in.progNum != DEVICE_INTR || in.progVers != DEVICE_INTR_VERSION)
        return vxi11::kOperationNotSupported;
    // Only back to the host the client is: never a connection for it to
    // anywhere else.
    if (in.hostAddr != ntohl(t_connection->Peer().sin_addr.s_addr)) {
        m_log.Line("refused " + net::Describe(t_connection->Peer()) + ": an interrupt channel to another address");
        return vxi11::kChannelNotEstablished;
    }
    // Held through the connect, so two requests cannot both open a channel, and a service request
    // meanwhile waits for the outcome.
    std::lock_guard lock(t_connection->interruptMutex);
    if (t_connection->interrupt)
        return vxi11::kChannelAlreadyEstablished;
    sockaddr_in address = t_connection->Peer();
    address.sin_port = htons(in.hostPort);
    net::Fd fd = net::ConnectWithin(address, kInterruptConnectTimeout);
    if (!fd)
        return vxi11::kChannelNotEstablished;
    // Interrupt calls are small and get no reply, so they should not be held back to be merged
    // with later data.
    net::SetNoDelay(fd.Get());
    t_connection->interrupt = std::move(fd);
    return vxi11::kNoError;
}

long Vxi11Server::DestroyInterruptChannel()
{
    if (!t_connection)
        return vxi11::kChannelNotEstablished;
    std::lock_guard lock(t_connection->interruptMutex);
    if (!t_connection->interrupt)
        return vxi11::kChannelNotEstablished;
    // Links keep their srqEnabled: requests are skipped while there is no channel and flow again
    // once a new one is made.
    t_connection->interrupt.Reset();
    return vxi11::kNoError;
}

long Vxi11Server::Abort(long lid)
{
    // Not Begin, which would demand the creating connection and clear the very flag set here.
    // Nothing waits for the call to end, and with none in progress the next Begin drops the abort.
    auto link = m_links.Find(lid);
    // The abort channel is a connection of its own: the link's creator is
    // known by its address.
    if (!link || !t_connection || link->from != t_connection->Peer().sin_addr.s_addr)
        return vxi11::kInvalidLinkId;
    link->aborted = true;
    return vxi11::kNoError;
}

// One-way calls on the interrupt channel of every connection whose link to
// the device asked for service requests.
void Vxi11Server::OnServiceRequest(const visasim::SimDevice* device)
{
    // The mutexes of link, list and channel are taken one after another, never two at once, so
    // this loop sets no lock order among them.
    for (const auto& link : m_links.LinksTo(device)) {
        std::string handle;
        {
            std::lock_guard lock(link->mutex);
            if (!link->srqEnabled)
                continue;
            // Copied so that the link is not locked during a send that may take half a second.
            handle = link->srqHandle;
        }
        // A strong pointer keeps the connection alive after the list is unlocked.
        std::shared_ptr<Connection> connection;
        {
            std::lock_guard lock(m_connectionsMutex);
            for (const auto& weak : m_connections)
                if (auto c = weak.lock(); c && c->id == link->connection)
                    connection = c;
        }
        if (!connection)
            continue;
        // Held over the send, so that two requests cannot mix their bytes on the stream or share
        // an xid.
        std::lock_guard lock(connection->interruptMutex);
        if (!connection->interrupt)
            continue;
        Device_SrqParms parms{};
        // Borrows the local string's buffer for the encoding; parms must therefore never go to
        // xdr_free.
        parms.handle.handle_val = handle.data();
        parms.handle.handle_len = static_cast<u_int>(handle.size());
        std::vector<char> wire;
        // No reply comes; a client that does not read loses its channel.
        if (!rpc::EncodeCall(++connection->interruptXid, DEVICE_INTR, DEVICE_INTR_VERSION, device_intr_srq,
                             rpc::Xdr(xdr_Device_SrqParms), &parms, wire) ||
            !rpc::SendAll(connection->interrupt.Get(), wire.data(), wire.size(), Clock::now() + kInterruptSendTimeout))
            connection->interrupt.Reset();
    }
}

}  // namespace benchserver
