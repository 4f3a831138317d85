// A raw TCP socket to an instrument (TCPIP::host::port::SOCKET): bytes out
// as written, bytes in until the term character, the count or the
// time-out. The status byte comes from "*STB?" when VI_ATTR_IO_PROT is
// VI_PROT_4882_STRS.
#pragma once

#include "lan/LanLink.h"
#include "lan/Net.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <string>

namespace visasim::lan {

class SocketLink final : public LanLink {
public:
    static ViStatus Open(const LanResourceName& name, std::chrono::milliseconds timeout, std::unique_ptr<LanLink>& out);

    ViStatus Write(const ViByte* data, ViUInt32 count, const IoSetup& io, ViUInt32& written) override;
    ViStatus Read(ViByte* data, ViUInt32 count, const IoSetup& io, ViUInt32& got) override;
    ViStatus ReadStatusByte(const IoSetup& io, ViUInt16& stb) override;
    ViStatus Clear(const IoSetup& io) override;
    ViStatus Trigger(const IoSetup& io) override;
    ViStatus LockDevice(ViUInt32) override { return VI_SUCCESS; }
    ViStatus UnlockDevice() override { return VI_SUCCESS; }
    ViStatus SetServiceRequestHandler(std::function<void()>) override { return VI_ERROR_NSUP_OPER; }
    void DiscardInput() override;
    // Shuts the socket down, so a wait on it ends at once.
    void Abort() override;
    const LanResourceName& Resource() const override { return m_name; }

protected:
    ViStatus Remote(bool, const IoSetup&) override { return VI_ERROR_NSUP_OPER; }
    ViStatus GetTransportAttribute(ViAttr attribute, void* out) override;
    ViStatus SetTransportAttribute(ViAttr attribute, ViAttrState value) override;

private:
    SocketLink(LanResourceName name, net::Fd fd, sockaddr_in peer);
    ViStatus SendAll(const char* data, std::size_t count, ViUInt32 timeout, ViUInt32& sent);
    ViStatus ReadLocked(ViByte* data, ViUInt32 count, const IoSetup& io, ViUInt32& got);
    void DrainLocked();

    const LanResourceName m_name;
    std::mutex m_mutex;  // guards the socket and everything below
    net::Fd m_fd;
    const sockaddr_in m_peer;
    std::string m_input;  // bytes received, not read yet
    bool m_lost = false;
    ViUInt16 m_ioProt = VI_PROT_NORMAL;
    bool m_noDelay = true;
    bool m_keepAlive = false;
};

}  // namespace visasim::lan
