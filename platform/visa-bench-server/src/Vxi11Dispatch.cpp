// The calls of the core and abort channels, decoded with rpcgen's XDR
// routines and handed to the server's procedures. Our own dispatch, not
// rpcgen's: a declared length is checked against the record before the
// decoder reserves it, and nothing here can end the process.
#include "Vxi11Server.h"
#include "lan/RpcMessage.h"
#include "lan/RpcRecord.h"
#include "lan/Vxi11Codes.h"

namespace benchserver {
namespace {

namespace rpc = visasim::rpc;
using rpc::Xdr;

// Where the one field of variable length (a string or opaque<>) starts in
// a procedure's arguments, after fields of four bytes each; 0: none, or
// one bounded by its type.
std::size_t VariableFieldAt(unsigned long procedure)
{
    switch (procedure) {
    case create_link:
        return 12;  // clientId, lockDevice, lock_timeout, then device
    case device_write:
        return 16;  // lid, io_timeout, lock_timeout, flags, then data
    case device_docmd:
        return 28;  // seven words, then data_in
    default:
        return 0;
    }
}

// Whether the length the field declares fits in what the record holds.
bool DeclaredLengthFits(const std::vector<char>& record, const rpc::CallHeader& call)
{
    const std::size_t field = VariableFieldAt(call.procedure);
    if (field == 0)
        return true;
    const std::size_t at = call.argsAt + field;
    return record.size() >= at + 4 && rpc::WordAt(record, at) <= record.size() - at - 4;
}

// Decodes In, runs `run(in, out)`, encodes Out.
template <typename In, typename Out, typename Run>
void Serve(const std::vector<char>& record, const rpc::CallHeader& call, xdrproc_t inProc, xdrproc_t outProc,
           std::vector<char>& wire, Run run)
{
    In in{};
    Out out{};
    if (!DeclaredLengthFits(record, call) || !rpc::DecodeAt(record, call.argsAt, inProc, &in)) {
        xdr_free(inProc, reinterpret_cast<char*>(&in));
        rpc::EncodeReply(call.xid, GARBAGE_ARGS, nullptr, nullptr, wire);
        return;
    }
    run(in, out);
    rpc::EncodeReply(call.xid, SUCCESS, outProc, &out, wire);
    xdr_free(inProc, reinterpret_cast<char*>(&in));
    xdr_free(outProc, reinterpret_cast<char*>(&out));
}

// The procedures that answer a Device_Error.
template <typename In, typename Run>
void ServeError(const std::vector<char>& record, const rpc::CallHeader& call, xdrproc_t inProc, std::vector<char>& wire,
                Run run)
{
    Serve<In, Device_Error>(record, call, inProc, Xdr(xdr_Device_Error), wire,
                            [&](In& in, Device_Error& out) { out.error = run(in); });
}

}  // namespace

void Vxi11Server::Answer(const std::vector<char>& record, std::vector<char>& wire)
{
    rpc::CallHeader call;
    if (!rpc::DecodeCall(record, call))
        return;  // no call at all: the connection ends
    const bool core = call.program == DEVICE_CORE;
    if ((!core && call.program != DEVICE_ASYNC)) {
        rpc::EncodeReply(call.xid, PROG_UNAVAIL, nullptr, nullptr, wire);
        return;
    }
    if (call.version != 1) {
        rpc::EncodeVersionMismatch(call.xid, 1, wire);
        return;
    }
    const auto generic = Xdr(xdr_Device_GenericParms);
    const auto link = Xdr(xdr_Device_Link);
    if (!core) {
        if (call.procedure == device_abort)
            ServeError<Device_Link>(record, call, link, wire, [&](Device_Link& lid) { return Abort(lid); });
        else
            rpc::EncodeReply(call.xid, PROC_UNAVAIL, nullptr, nullptr, wire);
        return;
    }
    switch (call.procedure) {
    case 0:  // the null procedure every program has
        rpc::EncodeReply(call.xid, SUCCESS, Xdr(xdr_void), nullptr, wire);
        break;
    case create_link:
        Serve<Create_LinkParms, Create_LinkResp>(record, call, Xdr(xdr_Create_LinkParms), Xdr(xdr_Create_LinkResp),
                                                 wire, [&](auto& in, auto& out) { CreateLink(in, out); });
        break;
    case device_write:
        Serve<Device_WriteParms, Device_WriteResp>(
            record, call, Xdr(xdr_Device_WriteParms), Xdr(xdr_Device_WriteResp), wire, [&](auto& in, auto& out) {
                if ((out.error = CheckMessageSize(in)) == visasim::vxi11::kNoError)
                    DeviceWrite(in, out);
            });
        break;
    case device_read:
        Serve<Device_ReadParms, Device_ReadResp>(record, call, Xdr(xdr_Device_ReadParms), Xdr(xdr_Device_ReadResp),
                                                 wire, [&](auto& in, auto& out) { DeviceRead(in, out); });
        break;
    case device_readstb:
        Serve<Device_GenericParms, Device_ReadStbResp>(record, call, generic, Xdr(xdr_Device_ReadStbResp), wire,
                                                       [&](auto& in, auto& out) { ReadStb(in, out); });
        break;
    case device_trigger:
        ServeError<Device_GenericParms>(record, call, generic, wire, [&](auto& in) { return Trigger(in); });
        break;
    case device_clear:
        ServeError<Device_GenericParms>(record, call, generic, wire, [&](auto& in) { return Clear(in); });
        break;
    case device_remote:
    case device_local:
        ServeError<Device_GenericParms>(record, call, generic, wire, [&](auto& in) { return RemoteLocal(in); });
        break;
    case device_lock:
        ServeError<Device_LockParms>(record, call, Xdr(xdr_Device_LockParms), wire,
                                     [&](auto& in) { return LockDevice(in); });
        break;
    case device_unlock:
        ServeError<Device_Link>(record, call, link, wire, [&](Device_Link& lid) { return UnlockDevice(lid); });
        break;
    case device_enable_srq:
        ServeError<Device_EnableSrqParms>(record, call, Xdr(xdr_Device_EnableSrqParms), wire,
                                          [&](auto& in) { return EnableSrq(in); });
        break;
    case device_docmd:
        Serve<Device_DocmdParms, Device_DocmdResp>(
            record, call, Xdr(xdr_Device_DocmdParms), Xdr(xdr_Device_DocmdResp), wire,
            [](auto&, auto& out) { out.error = visasim::vxi11::kOperationNotSupported; });
        break;
    case destroy_link:
        ServeError<Device_Link>(record, call, link, wire, [&](Device_Link& lid) { return DestroyLink(lid); });
        break;
    case create_intr_chan:
        ServeError<Device_RemoteFunc>(record, call, Xdr(xdr_Device_RemoteFunc), wire,
                                      [&](auto& in) { return CreateInterruptChannel(in); });
        break;
    case destroy_intr_chan:
        ServeError<int>(record, call, Xdr(xdr_void), wire, [&](int&) { return DestroyInterruptChannel(); });
        break;
    default:
        rpc::EncodeReply(call.xid, PROC_UNAVAIL, nullptr, nullptr, wire);
        break;
    }
}

}  // namespace benchserver
