// ONC RPC call and reply messages (RFC 5531) around rpcgen's XDR routines,
// encoded into and decoded from whole records in memory: nothing here
// reads a socket, so nothing here waits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <rpc/rpc.h>
#include <vector>

namespace visasim::rpc {

// A call of `procedure` with AUTH_NONE, as one record ready to send (its
// fragment header included). False when the arguments do not encode.
bool EncodeCall(std::uint32_t xid, unsigned long program, unsigned long version, unsigned long procedure,
                xdrproc_t argsProc, const void* args, std::vector<char>& wire);

// An accepted reply to `xid`: SUCCESS with its results, or another status
// (GARBAGE_ARGS, PROC_UNAVAIL, SYSTEM_ERR...) with none.
bool EncodeReply(std::uint32_t xid, accept_stat status, xdrproc_t resultsProc, const void* results,
                 std::vector<char>& wire);
// PROG_MISMATCH, naming the one version served.
bool EncodeVersionMismatch(std::uint32_t xid, unsigned long version, std::vector<char>& wire);

struct CallHeader {
    std::uint32_t xid = 0;
    unsigned long program = 0;
    unsigned long version = 0;
    unsigned long procedure = 0;
    std::size_t argsAt = 0;  // where the arguments start in the record
};
// False when the record is no RPC call of version 2.
bool DecodeCall(const std::vector<char>& record, CallHeader& call);

enum class ReplyKind {
    Success,   // resultsAt tells where the results start
    Error,     // accepted with another status, or rejected
    NotReply,  // no reply at all
};
ReplyKind DecodeReply(const std::vector<char>& record, std::size_t& resultsAt);

// Decodes `proc`'s type from `record` at `at`; false when it does not fit.
bool DecodeAt(const std::vector<char>& record, std::size_t at, xdrproc_t proc, void* out);

template <typename F>
xdrproc_t Xdr(F f)
{
    return reinterpret_cast<xdrproc_t>(reinterpret_cast<void*>(f));
}

}  // namespace visasim::rpc
