// The VXI-11 side of the server: the core and abort channels on ports of
// their own, registered with the system's rpcbind, read by one connection
// loop; calls run on a fixed pool of workers, one call of a connection at a
// time (the abort channel's right on the loop, so it is never queued behind
// the call it stops). Interrupt channels go back to the clients that asked
// for service requests, to the address they connected from.
#pragma once

#include "AllowList.h"
#include "ConnectionLoop.h"
#include "DeviceDirectory.h"
#include "LinkTable.h"
#include "Log.h"
#include "ServerLimits.h"
#include "WorkerPool.h"
#include "lan/Net.h"
#include "rpc/vxi11.h"

#include <atomic>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace benchserver {

namespace net = visasim::net;

class Vxi11Server {
public:
    Vxi11Server(const DeviceDirectory& devices, Log& log, ServerLimits limits = {});
    ~Vxi11Server();
    Vxi11Server(const Vxi11Server&) = delete;
    Vxi11Server& operator=(const Vxi11Server&) = delete;

    // Listens on `address` (its port is ignored: free ports are taken) for
    // the clients `allow` names and registers both channels with rpcbind;
    // false with the reason if not.
    bool Start(const sockaddr_in& address, const AllowList& allow, std::string& error);
    // Ends every connection, drops every link and the registration.
    void Stop();
    unsigned short CorePort() const { return m_corePort; }
    unsigned short AbortPort() const { return m_abortPort; }
    std::size_t LinkCount() const { return m_links.Count(); }

    class Connection;
    // The procedures, called on a worker with the connection they came on.
    void CreateLink(const Create_LinkParms& in, Create_LinkResp& out);
    // VXI-11 out of resources when the message would pass the limit (its
    // bytes so far are dropped), no error otherwise.
    long CheckMessageSize(const Device_WriteParms& in);
    void DeviceWrite(const Device_WriteParms& in, Device_WriteResp& out);
    void DeviceRead(const Device_ReadParms& in, Device_ReadResp& out);
    void ReadStb(const Device_GenericParms& in, Device_ReadStbResp& out);
    long Trigger(const Device_GenericParms& in);
    long Clear(const Device_GenericParms& in);
    long RemoteLocal(const Device_GenericParms& in);
    long LockDevice(const Device_LockParms& in);
    long UnlockDevice(long lid);
    long EnableSrq(const Device_EnableSrqParms& in);
    long DestroyLink(long lid);
    long CreateInterruptChannel(const Device_RemoteFunc& in);
    long DestroyInterruptChannel();
    long Abort(long lid);

private:
    std::shared_ptr<LoopSession> Accepted(int tag, net::Fd fd, const sockaddr_in& peer);
    // Answers one call record into `wire` (empty: no answer, the
    // connection is closed); in Vxi11Dispatch.cpp.
    void Answer(const std::vector<char>& record, std::vector<char>& wire);
    // Runs one record of `connection` and sends its answer.
    void Handle(Connection& connection, const std::vector<char>& record);
    void EndConnection(Connection& connection);
    void OnServiceRequest(const visasim::SimDevice* device);
    // The link `lid` when it exists and belongs to the calling connection,
    // with the abort of an earlier call forgotten.
    std::shared_ptr<Link> Begin(long lid);
    // What ends a wait of the link early: its abort, or the server stopping.
    visasim::MessageExchange::Aborted AbortOf(Link& link);
    static long ErrorOf(visasim::MessageExchange::Outcome outcome);

    const DeviceDirectory& m_devices;
    Log& m_log;
    LinkTable m_links;
    net::Fd m_core;
    net::Fd m_abort;
    unsigned short m_corePort = 0;
    unsigned short m_abortPort = 0;
    bool m_registered = false;
    std::atomic<bool> m_stop{false};
    const ServerLimits m_limits;
    std::mutex m_connectionsMutex;
    std::list<std::weak_ptr<Connection>> m_connections;
    std::atomic<int> m_nextConnection{1};
    std::unique_ptr<WorkerPool> m_pool;
    std::unique_ptr<ConnectionLoop> m_loop;
};

}  // namespace benchserver
