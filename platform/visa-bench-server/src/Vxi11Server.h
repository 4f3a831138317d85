// The VXI-11 side of the server: the core and abort channels on ports of
// their own, registered with the system's rpcbind, one thread per client
// connection, and the interrupt channels back to the clients that asked
// for service requests.
#pragma once

#include "DeviceDirectory.h"
#include "LinkTable.h"
#include "Log.h"
#include "lan/Net.h"
#include "rpc/vxi11.h"

#include <atomic>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace benchserver {

namespace net = visasim::net;

class Vxi11Server {
public:
    Vxi11Server(const DeviceDirectory& devices, Log& log);
    ~Vxi11Server();
    Vxi11Server(const Vxi11Server&) = delete;
    Vxi11Server& operator=(const Vxi11Server&) = delete;

    // Listens on `address` (its port is ignored: free ports are taken) and
    // registers both channels with rpcbind; false with the reason if not.
    bool Start(const sockaddr_in& address, std::string& error);
    // Ends every connection, drops every link and the registration.
    void Stop();
    unsigned short CorePort() const { return m_corePort; }
    unsigned short AbortPort() const { return m_abortPort; }
    std::size_t LinkCount() const { return m_links.Count(); }

    struct Connection;
    // The procedures, called on the connection's own thread.
    void CreateLink(const Create_LinkParms& in, Create_LinkResp& out);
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
    struct Worker {
        std::thread thread;
        std::atomic<bool> done{false};
    };

    void AcceptLoop(int listenFd);
    void Serve(std::shared_ptr<Connection> connection, int fd);
    void Dispatch(svc_req& request, SVCXPRT* xprt);
    void EndConnection(Connection& connection);
    void OnServiceRequest(const visasim::SimDevice* device);
    // The link `lid` when it exists, with the abort of an earlier call forgotten.
    std::shared_ptr<Link> Begin(long lid);
    // Waits until `deadline` unless the link is aborted first: false then.
    bool Wait(Link& link, std::chrono::steady_clock::time_point deadline);

    const DeviceDirectory& m_devices;
    Log& m_log;
    LinkTable m_links;
    net::Fd m_core;
    net::Fd m_abort;
    unsigned short m_corePort = 0;
    unsigned short m_abortPort = 0;
    bool m_registered = false;
    std::atomic<bool> m_stop{false};
    std::mutex m_workersMutex;
    std::list<Worker> m_workers;
    std::mutex m_connectionsMutex;
    std::list<std::weak_ptr<Connection>> m_connections;
    std::atomic<int> m_nextConnection{1};
    std::thread m_coreAcceptor;
    std::thread m_abortAcceptor;
};

}  // namespace benchserver
