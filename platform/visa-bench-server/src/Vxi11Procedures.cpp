// The procedures rpcgen's dispatch calls, handed to the running server.
#include "Vxi11Server.h"
#include "lan/Vxi11Codes.h"
#include "rpc/vxi11.h"

namespace benchserver {
// The procedures below use this pointer without a check, so a server must be active before the
// first call is dispatched.
Vxi11Server* ActiveServer();
}

using benchserver::ActiveServer;

namespace {

// TRUE tells rpcgen's dispatch to send the reply. An instrument's error is a normal answer carried
// in the result, whereas FALSE would leave the client without one.
template <typename Result>
bool_t Error(Result* result, long code)
{
    result->error = code;
    return TRUE;
}

}  // namespace

extern "C" {

bool_t create_link_1_svc(Create_LinkParms* in, Create_LinkResp* out, struct svc_req*)
{
    ActiveServer()->CreateLink(*in, *out);
    return TRUE;
}

bool_t device_write_1_svc(Device_WriteParms* in, Device_WriteResp* out, struct svc_req*)
{
    ActiveServer()->DeviceWrite(*in, *out);
    return TRUE;
}

// DeviceRead leaves a buffer from malloc in the result; device_core_1_freeresult releases it once
// the reply has been sent.
bool_t device_read_1_svc(Device_ReadParms* in, Device_ReadResp* out, struct svc_req*)
{
    ActiveServer()->DeviceRead(*in, *out);
    return TRUE;
}

bool_t device_readstb_1_svc(Device_GenericParms* in, Device_ReadStbResp* out, struct svc_req*)
{
    ActiveServer()->ReadStb(*in, *out);
    return TRUE;
}

bool_t device_trigger_1_svc(Device_GenericParms* in, Device_Error* out, struct svc_req*)
{
    return Error(out, ActiveServer()->Trigger(*in));
}

bool_t device_clear_1_svc(Device_GenericParms* in, Device_Error* out, struct svc_req*)
{
    return Error(out, ActiveServer()->Clear(*in));
}

bool_t device_remote_1_svc(Device_GenericParms* in, Device_Error* out, struct svc_req*)
{
    return Error(out, ActiveServer()->RemoteLocal(*in));
}

// Same handler as device_remote: both only check the link and its access.
bool_t device_local_1_svc(Device_GenericParms* in, Device_Error* out, struct svc_req*)
{
    return Error(out, ActiveServer()->RemoteLocal(*in));
}

bool_t device_lock_1_svc(Device_LockParms* in, Device_Error* out, struct svc_req*)
{
    return Error(out, ActiveServer()->LockDevice(*in));
}

bool_t device_unlock_1_svc(Device_Link* in, Device_Error* out, struct svc_req*)
{
    return Error(out, ActiveServer()->UnlockDevice(*in));
}

bool_t device_enable_srq_1_svc(Device_EnableSrqParms* in, Device_Error* out, struct svc_req*)
{
    return Error(out, ActiveServer()->EnableSrq(*in));
}

// The result is zeroed before the error is set because the encoder and xdr_free walk all of it,
// and a stale pointer would be read and then freed.
bool_t device_docmd_1_svc(Device_DocmdParms*, Device_DocmdResp* out, struct svc_req*)
{
    *out = {};
    return Error(out, visasim::vxi11::kOperationNotSupported);
}

bool_t destroy_link_1_svc(Device_Link* in, Device_Error* out, struct svc_req*)
{
    return Error(out, ActiveServer()->DestroyLink(*in));
}

bool_t create_intr_chan_1_svc(Device_RemoteFunc* in, Device_Error* out, struct svc_req*)
{
    return Error(out, ActiveServer()->CreateInterruptChannel(*in));
}

// Takes no arguments: the channel to close is that of the connection the call came on.
bool_t destroy_intr_chan_1_svc(void*, Device_Error* out, struct svc_req*)
{
    return Error(out, ActiveServer()->DestroyInterruptChannel());
}

bool_t device_abort_1_svc(Device_Link* in, Device_Error* out, struct svc_req*)
{
    return Error(out, ActiveServer()->Abort(*in));
}

// Frees what the result's pointers own, not the result structure itself. Nonzero reports success
// to the dispatch.
int device_core_1_freeresult(SVCXPRT*, xdrproc_t xdr_result, caddr_t result)
{
    xdr_free(xdr_result, result);
    return 1;
}

// A Device_Error holds no pointers, so nothing is released here.
int device_async_1_freeresult(SVCXPRT*, xdrproc_t xdr_result, caddr_t result)
{
    xdr_free(xdr_result, result);
    return 1;
}

}  // extern "C"
