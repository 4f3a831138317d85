/*
 * Plays a VXI-11 server on loopback whose misbehaviour the client picks by the device name it
 * opens. The constructor opens a portmapper and a core listener and gives each an Accept thread,
 * which starts a Serve thread per connection. In Serve, create_link keeps the device name as that
 * connection's mode, and the calls the mode names are then answered slowly, malformed or with odd
 * contents. The loops wait in short steps and look at m_stop, so that the destructor can join
 * them.
 */
#include "FakeVxi11Server.h"

#include "lan/Net.h"
#include "lan/RpcMessage.h"
#include "lan/RpcRecord.h"
#include "lan/Vxi11Codes.h"
#include "rpc/vxi11.h"

#include <arpa/inet.h>
#include <chrono>
#include <rpc/pmap_prot.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace lantest {
namespace {

namespace net = visasim::net;
namespace rpc = visasim::rpc;
using rpc::Xdr;
using std::chrono::milliseconds;

constexpr milliseconds kPoll{100};
constexpr milliseconds kDrip{100};

bool Starts(const std::string& text, const char* prefix)
{
    return text.rfind(prefix, 0) == 0;
}

void Send(int fd, const std::vector<char>& bytes)
{
    rpc::SendAll(fd, bytes.data(), bytes.size(), rpc::Clock::now() + milliseconds(2000));
}

}  // namespace

FakeVxi11Server::FakeVxi11Server(bool portmapperAnswersZero) : m_portZero(portmapperAnswersZero)
{
    sockaddr_in address = *net::Resolve("127.0.0.1", PMAPPORT);
    net::Fd portmapper = net::Listen(address);
    // Port 0 lets the system pick a free port; LocalPort reads it back below, and the portmapper
    // hands it to clients.
    address.sin_port = 0;
    net::Fd core = net::Listen(address);
    if (!portmapper || !core) {
        m_error = "cannot listen on 127.0.0.1 (port 111 needs a network namespace of its own)";
        return;
    }
    m_corePort = net::LocalPort(core.Get());
    m_portmapper = portmapper.Release();
    m_core = core.Release();
    m_threads.emplace_back([this] { Accept(m_portmapper, true); });
    m_threads.emplace_back([this] { Accept(m_core, false); });
}

FakeVxi11Server::~FakeVxi11Server()
{
    m_stop = true;
    // The threads are joined outside the lock, because Accept and Serve take the same mutex and a
    // join under it could wait forever. The listeners are closed only after the joins, since the
    // Accept threads still poll them until they see m_stop.
    std::list<std::thread> threads;
    {
        std::lock_guard lock(m_mutex);
        threads.swap(m_threads);
    }
    for (std::thread& t : threads)
        t.join();
    for (int fd : {m_portmapper, m_core})
        if (fd >= 0)
            ::close(fd);
    for (int fd : m_held)
        ::close(fd);
}

void FakeVxi11Server::Accept(int listener, bool portmapper)
{
    while (!m_stop) {
        if (!net::WaitReadable(listener, kPoll))
            continue;
        const int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        std::lock_guard lock(m_mutex);
        m_threads.emplace_back([this, fd, portmapper] { Serve(fd, portmapper); });
    }
}

void FakeVxi11Server::Serve(int fd, bool portmapper)
{
    // Closes the connection on every way out of the loop.
    net::Fd owned(fd);
    rpc::RecordReader reader;
    std::string mode;
    // Sends the reply `wire` the way the mode says, when `target` is the
    // procedure the mode is about.
    const auto reply = [&](const std::vector<char>& wire, bool target) {
        if (!target) {
            Send(fd, wire);
        } else if (mode.ends_with("-drip")) {
            // One byte every 100 ms: the client keeps receiving something, yet a 40-byte reply
            // takes about 4 seconds to complete.
            for (char byte : wire) {
                if (m_stop || !rpc::SendAll(fd, &byte, 1, rpc::Clock::now() + kDrip))
                    return;
                std::this_thread::sleep_for(kDrip);
            }
        } else if (mode.ends_with("-xid")) {
            std::vector<char> other = wire;
            // Thirty replies in about 3 seconds, none with the xid of the call: adding 1 to 30 to
            // a byte never gives the same byte again, even when it wraps. The matching reply is
            // not sent at all.
            for (int i = 1; i <= 30 && !m_stop; ++i) {
                other[7] = static_cast<char>(wire[7] + i);  // the low byte of the xid
                Send(fd, other);
                std::this_thread::sleep_for(kDrip);
            }
        } else if (mode == "read-fragments") {
            // Each four zero bytes are a record mark for an empty fragment that is not the last,
            // so 200 of them precede the real reply.
            std::vector<char> bytes(4 * 200, 0);
            bytes.insert(bytes.end(), wire.begin(), wire.end());
            Send(fd, bytes);
        } else if (mode == "read-garbage") {
            // Read as a record mark, FF FF FF FF announces a last fragment of 2147483647 bytes.
            Send(fd, std::vector<char>(64, static_cast<char>(0xFF)));
        } else {
            Send(fd, wire);
        }
    };
    while (!m_stop) {
        std::vector<char> record;
        const auto got = rpc::ReadRecord(fd, reader, rpc::Clock::now() + kPoll, record);
        if (got == rpc::ReadResult::TimedOut)
            continue;
        if (got != rpc::ReadResult::Record)
            return;
        rpc::CallHeader call;
        if (!rpc::DecodeCall(record, call))
            return;
        std::vector<char> wire;
        if (portmapper) {
            // The called procedure is not looked at: whatever is asked, the answer is a port, and
            // 0 is how a portmapper says that the program is not registered.
            u_long port = m_portZero ? 0 : m_corePort;
            rpc::EncodeReply(call.xid, SUCCESS, Xdr(xdr_u_long), &port, wire);
            reply(wire, false);
            continue;
        }
        switch (call.procedure) {
        case create_link: {
            Create_LinkParms in{};
            rpc::DecodeAt(record, call.argsAt, Xdr(xdr_Create_LinkParms), &in);
            // Copied before xdr_free releases the decoded string; the pointer is still null if
            // decoding supplied none.
            mode = in.device ? in.device : "";
            xdr_free(Xdr(xdr_Create_LinkParms), reinterpret_cast<char*>(&in));
            Create_LinkResp out{};
            out.lid = 7;
            // Abort connections arrive at the core listener too, and get a Serve thread with an
            // empty mode of their own.
            out.abortPort = m_corePort;
            out.maxRecvSize = 1 << 20;
            rpc::EncodeReply(call.xid, SUCCESS, Xdr(xdr_Create_LinkResp), &out, wire);
            reply(wire, Starts(mode, "open-"));
            break;
        }
        case device_write: {
            Device_WriteParms in{};
            rpc::DecodeAt(record, call.argsAt, Xdr(xdr_Device_WriteParms), &in);
            Device_WriteResp out{};
            // write-zero reports success with no byte taken; otherwise the whole block counts as
            // written.
            out.size = mode == "write-zero" ? 0 : in.data.data_len;
            xdr_free(Xdr(xdr_Device_WriteParms), reinterpret_cast<char*>(&in));
            rpc::EncodeReply(call.xid, SUCCESS, Xdr(xdr_Device_WriteResp), &out, wire);
            reply(wire, Starts(mode, "write-"));
            break;
        }
        case device_read: {
            Device_ReadParms in{};
            rpc::DecodeAt(record, call.argsAt, Xdr(xdr_Device_ReadParms), &in);
            std::string data = "ok\n";
            Device_ReadResp out{};
            out.reason = visasim::vxi11::kReasonEnd;
            // These modes change the contents and are then sent normally: no data and no end
            // reason, 10 bytes more than requested (1034 for 1024), or an error code together with
            // data.
            if (mode == "read-empty") {
                data.clear();
                out.reason = 0;
            } else if (mode == "read-long") {
                data.assign(in.requestSize + 10, 'x');
            } else if (mode == "read-error") {
                data.assign(16, 'e');
                out.error = 17;
            }
            // Points into the local string, which must outlive EncodeReply and must not go to
            // xdr_free.
            out.data.data_val = data.data();
            out.data.data_len = static_cast<u_int>(data.size());
            rpc::EncodeReply(call.xid, SUCCESS, Xdr(xdr_Device_ReadResp), &out, wire);
            reply(wire, Starts(mode, "read-"));
            break;
        }
        case create_intr_chan: {
            Device_RemoteFunc in{};
            rpc::DecodeAt(record, call.argsAt, Xdr(xdr_Device_RemoteFunc), &in);
            // Connects back to the address and port the client gave, before the call itself is
            // answered.
            if (mode == "intr-half") {
                sockaddr_in to{};
                to.sin_family = AF_INET;
                to.sin_addr.s_addr = htonl(static_cast<std::uint32_t>(in.hostAddr));
                to.sin_port = htons(in.hostPort);
                net::Fd channel = net::ConnectWithin(to, milliseconds(1000));
                // A fragment that says 100 bytes, and 10 of them.
                std::vector<char> half{static_cast<char>(0x80), 0, 0, 100};
                // The 4-byte mark and 10 bytes of body make 14.
                half.resize(14, 'h');
                if (channel) {
                    Send(channel.Get(), half);
                    std::lock_guard lock(m_mutex);
                    // Kept open until the destructor, so the client sees a stalled message and not
                    // a closed connection.
                    m_held.push_back(channel.Release());
                }
            }
            Device_Error out{};
            rpc::EncodeReply(call.xid, SUCCESS, Xdr(xdr_Device_Error), &out, wire);
            reply(wire, false);
            break;
        }
        // Any other procedure is answered with a bare error field of zero, meaning success.
        default: {
            Device_Error out{};
            rpc::EncodeReply(call.xid, SUCCESS, Xdr(xdr_Device_Error), &out, wire);
            reply(wire, false);
            break;
        }
        }
    }
}

}  // namespace lantest
