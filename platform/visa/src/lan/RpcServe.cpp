/*
 * Runs libtirpc's receive, authenticate and dispatch cycle for one connection on the calling
 * thread. `dispatch` has to send the reply itself, since the loop answers only calls that fail
 * authentication, and the credentials it sees last for that call only.
 */
#include "lan/RpcServe.h"

#include "lan/Net.h"

#include <rpc/svc_auth.h>
#include <unistd.h>

namespace visasim::rpc {

void ServeConnection(int fd, const std::atomic<bool>& stop, const Dispatch& dispatch, int pollMs)
{
    SVCXPRT* xprt = svc_fd_create(fd, 0, 0);
    if (!xprt) {
        ::close(fd);
        return;
    }
    bool alive = true;
    while (alive && !stop) {
        if (!net::WaitReadable(fd, std::chrono::milliseconds(pollMs)))
            continue;
        // One readable wake may bring several calls.
        for (;;) {
            rpc_msg message{};
            char credentials[3 * MAX_AUTH_BYTES];
            message.rm_call.cb_cred.oa_base = credentials;
            message.rm_call.cb_verf.oa_base = credentials + MAX_AUTH_BYTES;
            svc_req request{};
            request.rq_clntcred = credentials + 2 * MAX_AUTH_BYTES;
            if (SVC_RECV(xprt, &message)) {
                request.rq_xprt = xprt;
                request.rq_prog = message.rm_call.cb_prog;
                request.rq_vers = message.rm_call.cb_vers;
                request.rq_proc = message.rm_call.cb_proc;
                request.rq_cred = message.rm_call.cb_cred;
                const auth_stat why = _authenticate(&request, &message);
                if (why == AUTH_OK)
                    dispatch(request, xprt);
                else
                    svcerr_auth(xprt, why);
            }
            // XPRT_MOREREQS means that bytes of another call are already in libtirpc's buffer,
            // where waiting on the socket would not show them. A failed receive comes here too, so
            // a closed connection ends the loop.
            const xprt_stat state = SVC_STAT(xprt);
            if (state == XPRT_DIED)
                alive = false;
            if (state != XPRT_MOREREQS)
                break;
        }
    }
    SVC_DESTROY(xprt);  // closes the socket
}

}  // namespace visasim::rpc
