// Calls to one ONC RPC program over one TCP connection, each bounded by a
// deadline whatever the peer sends: dripped bytes, replies to other calls,
// empty fragments or declared lengths past the limit. libtirpc's clnt_call
// restarts its wait on every byte and every stray reply, so the library
// keeps this record layer under rpcgen's XDR routines.
#pragma once

#include "lan/Net.h"
#include "lan/RpcRecord.h"

#include <cstdint>
#include <functional>
#include <rpc/rpc.h>

namespace visasim::rpc {

enum class CallStatus {
    Ok,
    TimedOut,  // the deadline came first
    Failed,    // the peer answered with an RPC error or results that do not decode
    Lost,      // the connection broke or the peer speaks something else
};

class RpcClient {
public:
    RpcClient(net::Fd fd, unsigned long program, unsigned long version, RecordLimits limits = {});

    // `beforeResults`, when given, runs with the bytes the results may take
    // before they are decoded: it gives an opaque field its buffer, so a
    // declared length is checked against the record, never reserved.
    CallStatus Call(unsigned long procedure, xdrproc_t argsProc, const void* args, xdrproc_t resultsProc, void* results,
                    Clock::time_point deadline, const std::function<void(std::size_t)>& beforeResults = {});
    int Fd() const { return m_fd.Get(); }

private:
    net::Fd m_fd;
    const unsigned long m_program;
    const unsigned long m_version;
    RecordReader m_reader;
    std::uint32_t m_xid;
    bool m_broken = false;  // a call's bytes were left half sent
};

}  // namespace visasim::rpc
