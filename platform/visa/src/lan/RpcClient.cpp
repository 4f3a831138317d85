/*
 * Sends one RPC call and reads records until its reply, an error or the deadline comes. Replies
 * are matched by transaction number, so a connection stays usable after a reply was not waited
 * for. Once m_broken is set it is never cleared, and later calls return Lost.
 */
#include "lan/RpcClient.h"

#include "lan/RpcMessage.h"

#include <random>

namespace visasim::rpc {

RpcClient::RpcClient(net::Fd fd, unsigned long program, unsigned long version, RecordLimits limits)
    : m_fd(std::move(fd)), m_program(program), m_version(version), m_reader(limits),
      m_xid(static_cast<std::uint32_t>(std::random_device{}()))
{
}

CallStatus RpcClient::Call(unsigned long procedure, xdrproc_t argsProc, const void* args, xdrproc_t resultsProc,
                           void* results, Clock::time_point deadline,
                           const std::function<void(std::size_t)>& beforeResults)
{
    if (m_broken || !m_fd)
        return CallStatus::Lost;
    const std::uint32_t xid = ++m_xid;
    std::vector<char> wire;
    if (!EncodeCall(xid, m_program, m_version, procedure, argsProc, args, wire))
        return CallStatus::Failed;
    if (!SendAll(m_fd.Get(), wire.data(), wire.size(), deadline)) {
        // Part of the record may be out, and another call would land in its middle.
        m_broken = true;
        return Clock::now() >= deadline ? CallStatus::TimedOut : CallStatus::Lost;
    }
    for (;;) {
        std::vector<char> record;
        switch (ReadRecord(m_fd.Get(), m_reader, deadline, record)) {
        case ReadResult::TimedOut:
            // The connection is kept: if call 41 times out, call 42 skips 41's late reply by its
            // number.
            return CallStatus::TimedOut;
        case ReadResult::Closed:
        case ReadResult::Refused:
            m_broken = true;
            return CallStatus::Lost;
        case ReadResult::Record:
            break;
        }
        // A reply to an earlier call that gave up waiting, or noise: the
        // deadline bounds how many of them are looked at.
        if (record.size() < 8 || WordAt(record, 0) != xid)
            continue;
        std::size_t at = 0;
        switch (DecodeReply(record, at)) {
        case ReplyKind::NotReply:
            continue;
        case ReplyKind::Error:
            return CallStatus::Failed;
        case ReplyKind::Success:
            break;
        }
        // A 40-byte record whose results start at byte 24 passes 16.
        if (beforeResults)
            beforeResults(record.size() - at);
        return DecodeAt(record, at, resultsProc, results) ? CallStatus::Ok : CallStatus::Failed;
    }
}

}  // namespace visasim::rpc
