/*
 * Turns ONC RPC calls and replies into byte buffers and back, running XDR routines over memory
 * streams. Each encoder allocates a generous buffer, encodes behind four free bytes, and leaves it
 * to Finish() to cut the buffer to size and have MarkRecord() fill those bytes. The decoders take
 * records without that fragment header, so the offsets they give count from the start of the
 * message, as DecodeAt() expects.
 */
#include "lan/RpcMessage.h"

#include "lan/RpcRecord.h"

namespace visasim::rpc {
namespace {

constexpr std::size_t kMark = 4;  // the fragment header in front
constexpr std::size_t kReplyHeader = 32;

// An XDR stream over `bytes` from `at`; the caller destroys it.
void Open(XDR& xdr, const std::vector<char>& bytes, std::size_t at, xdr_op op)
{
    // `at` must not pass the end of `bytes`, or the unsigned subtraction wraps to a huge length.
    xdrmem_create(&xdr, const_cast<char*>(bytes.data()) + at, static_cast<u_int>(bytes.size() - at), op);
}

// The position has to be read before xdr_destroy(), and the buffer cut before MarkRecord(), which
// takes the length from its size. After a failure the buffer keeps its full size and gets no
// header.
bool Finish(XDR& xdr, std::vector<char>& wire, bool ok)
{
    if (ok)
        wire.resize(kMark + xdr_getpos(&xdr));
    xdr_destroy(&xdr);
    if (ok)
        MarkRecord(wire);
    return ok;
}

rpc_msg ReplyHeader(std::uint32_t xid, accept_stat status)
{
    rpc_msg reply{};
    reply.rm_xid = xid;
    reply.rm_direction = REPLY;
    reply.rm_reply.rp_stat = MSG_ACCEPTED;
    reply.acpted_rply.ar_verf = _null_auth;
    reply.acpted_rply.ar_stat = status;
    return reply;
}

}  // namespace

bool EncodeCall(std::uint32_t xid, unsigned long program, unsigned long version, unsigned long procedure,
                xdrproc_t argsProc, const void* args, std::vector<char>& wire)
{
    rpc_msg call{};
    call.rm_xid = xid;
    call.rm_direction = CALL;
    call.rm_call.cb_rpcvers = RPC_MSG_VERSION;
    call.rm_call.cb_prog = program;
    call.rm_call.cb_vers = version;
    call.rm_call.cb_proc = procedure;
    call.rm_call.cb_cred = _null_auth;
    call.rm_call.cb_verf = _null_auth;
    // The call header with two empty AUTH_NONE fields takes 40 bytes, within the 64. With 8 bytes
    // of arguments the buffer starts at 76 bytes, 48 get encoded, and Finish() cuts it to 52.
    wire.assign(kMark + 64 + xdr_sizeof(argsProc, const_cast<void*>(args)), 0);
    XDR xdr;
    Open(xdr, wire, kMark, XDR_ENCODE);
    const bool ok = xdr_callmsg(&xdr, &call) && argsProc(&xdr, const_cast<void*>(args));
    return Finish(xdr, wire, ok);
}

bool EncodeReply(std::uint32_t xid, accept_stat status, xdrproc_t resultsProc, const void* results,
                 std::vector<char>& wire)
{
    rpc_msg reply = ReplyHeader(xid, status);
    const bool success = status == SUCCESS && resultsProc;
    reply.acpted_rply.ar_results.where = static_cast<caddr_t>(const_cast<void*>(results));
    reply.acpted_rply.ar_results.proc = success ? resultsProc : Xdr(xdr_void);
    wire.assign(kMark + kReplyHeader + (success ? xdr_sizeof(resultsProc, const_cast<void*>(results)) : 0), 0);
    XDR xdr;
    Open(xdr, wire, kMark, XDR_ENCODE);
    const bool ok = xdr_replymsg(&xdr, &reply);
    return Finish(xdr, wire, ok);
}

bool EncodeVersionMismatch(std::uint32_t xid, unsigned long version, std::vector<char>& wire)
{
    rpc_msg reply = ReplyHeader(xid, PROG_MISMATCH);
    reply.acpted_rply.ar_vers.low = version;
    reply.acpted_rply.ar_vers.high = version;
    wire.assign(kMark + kReplyHeader + 8, 0);
    XDR xdr;
    Open(xdr, wire, kMark, XDR_ENCODE);
    const bool ok = xdr_replymsg(&xdr, &reply);
    return Finish(xdr, wire, ok);
}

bool DecodeCall(const std::vector<char>& record, CallHeader& call)
{
    // The credentials decode into these, never into memory of their own.
    char auth[2][MAX_AUTH_BYTES];
    rpc_msg message{};
    // xdr_callmsg() refuses a length above MAX_AUTH_BYTES, so neither array can overflow.
    message.rm_call.cb_cred.oa_base = auth[0];
    message.rm_call.cb_verf.oa_base = auth[1];
    XDR xdr;
    Open(xdr, record, 0, XDR_DECODE);
    const bool ok =
        xdr_callmsg(&xdr, &message) && message.rm_direction == CALL && message.rm_call.cb_rpcvers == RPC_MSG_VERSION;
    call.argsAt = xdr_getpos(&xdr);
    xdr_destroy(&xdr);
    // Filled in after a failure too; whatever the decoding did not reach is zero.
    call.xid = message.rm_xid;
    call.program = message.rm_call.cb_prog;
    call.version = message.rm_call.cb_vers;
    call.procedure = message.rm_call.cb_proc;
    return ok;
}

ReplyKind DecodeReply(const std::vector<char>& record, std::size_t& resultsAt)
{
    // xdr_replymsg() fails alike on a call and on a damaged reply, so the direction word, bytes 4
    // to 7, is looked at first.
    if (record.size() < 8 || WordAt(record, 4) != REPLY)
        return ReplyKind::NotReply;
    char verifier[MAX_AUTH_BYTES];
    rpc_msg message{};
    message.acpted_rply.ar_verf.oa_base = verifier;
    // A successful reply runs this routine. xdr_void consumes nothing, so the position ends where
    // the results start, at 24 with an empty verifier.
    message.acpted_rply.ar_results.proc = Xdr(xdr_void);
    message.acpted_rply.ar_results.where = nullptr;
    XDR xdr;
    Open(xdr, record, 0, XDR_DECODE);
    const bool ok = xdr_replymsg(&xdr, &message);
    resultsAt = xdr_getpos(&xdr);
    xdr_destroy(&xdr);
    if (!ok)
        return ReplyKind::Error;
    return message.rm_reply.rp_stat == MSG_ACCEPTED && message.acpted_rply.ar_stat == SUCCESS ? ReplyKind::Success
                                                                                              : ReplyKind::Error;
}

bool DecodeAt(const std::vector<char>& record, std::size_t at, xdrproc_t proc, void* out)
{
    if (at > record.size())
        return false;
    XDR xdr;
    Open(xdr, record, at, XDR_DECODE);
    const bool ok = proc(&xdr, out);
    xdr_destroy(&xdr);
    return ok;
}

}  // namespace visasim::rpc
