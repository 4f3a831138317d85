// A VXI-11 link to one device of an instrument server: the core channel
// (its port from the server's portmapper), the abort channel to stop a
// call that waits, and an interrupt channel once service requests are
// wanted.
#pragma once

#include "lan/InterruptChannel.h"
#include "lan/LanLink.h"
#include "lan/Net.h"
#include "lan/RpcClient.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <rpc/rpc.h>
#include <vector>

namespace visasim::lan {

class Vxi11Link final : public LanLink {
public:
    // Connects, each connection within `timeout`, and creates the link.
    static ViStatus Open(const LanResourceName& name, std::chrono::milliseconds timeout, std::unique_ptr<LanLink>& out);
    ~Vxi11Link() override;

    ViStatus Write(const ViByte* data, ViUInt32 count, const IoSetup& io, ViUInt32& written) override;
    ViStatus Read(ViByte* data, ViUInt32 count, const IoSetup& io, ViUInt32& got) override;
    ViStatus ReadStatusByte(const IoSetup& io, ViUInt16& stb) override;
    ViStatus Clear(const IoSetup& io) override;
    ViStatus Trigger(const IoSetup& io) override;
    ViStatus LockDevice(ViUInt32 timeout) override;
    ViStatus UnlockDevice() override;
    ViStatus SetServiceRequestHandler(std::function<void()> onRequest) override;
    void DiscardInput() override {}
    const LanResourceName& Resource() const override { return m_name; }

    // Stops a call of this link that is waiting, from any thread, over the
    // abort channel.
    void Abort() override { AbortCall(); }
    ViStatus AbortCall();

protected:
    ViStatus Remote(bool remote, const IoSetup& io) override;
    ViStatus GetTransportAttribute(ViAttr attribute, void* out) override;
    ViStatus SetTransportAttribute(ViAttr attribute, ViAttrState value) override;

private:
    Vxi11Link(LanResourceName name, std::unique_ptr<rpc::RpcClient> core, sockaddr_in server, sockaddr_in local,
              long lid, unsigned short abortPort, unsigned long maxReceive);
    // One RPC on the core channel, answered before `deadline`. Caller holds m_mutex.
    ViStatus Call(unsigned long procedure, xdrproc_t inProc, void* in, xdrproc_t outProc, void* out,
                  rpc::Clock::time_point deadline, const std::function<void(std::size_t)>& beforeResults = {});
    ViStatus Generic(unsigned long procedure, const IoSetup& io, unsigned char* stb = nullptr);

    const LanResourceName m_name;
    std::mutex m_mutex;  // one call at a time on the core channel
    std::unique_ptr<rpc::RpcClient> m_core;
    std::vector<char> m_readBuffer;  // where a reply's data decodes
    const sockaddr_in m_server;
    const sockaddr_in m_local;
    const long m_lid;
    const unsigned short m_abortPort;
    const unsigned long m_maxReceive;
    bool m_lost = false;
    std::atomic<bool> m_busy{false};
    std::unique_ptr<InterruptChannel> m_interrupt;
};

// VISA status of a VXI-11 error code.
ViStatus StatusOfDeviceError(long error);

}  // namespace visasim::lan
