// The far end of a session on a GPIB board through linux-gpib: one device
// descriptor (ibdev) per session. Writes carry EOI with their last byte
// when the session sends END; reads end at EOI, the termination character
// or the count; the session's time-out goes to the board as the GPIB
// time-out code that honours it.
#pragma once

#include "gpib/GpibLibrary.h"
#include "link/Link.h"
#include "names/ResourceName.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace visasim::gpib {

class GpibLink final : public Link {
public:
    // Opens a descriptor for `name` with the session time-out `timeout`;
    // VI_ERROR_RSRC_NFOUND when its board is not there.
    static ViStatus Open(std::shared_ptr<const GpibLibrary> library, const ResourceName& name, ViUInt32 timeout,
                         std::shared_ptr<Link>& out);
    ~GpibLink() override;
    GpibLink(const GpibLink&) = delete;
    GpibLink& operator=(const GpibLink&) = delete;

    const std::string& Name() const override { return m_canonical; }
    ViStatus Write(const ViByte* data, ViUInt32 count, const IoSetup& io, ViUInt32& written) override;
    ViStatus Read(ViByte* data, ViUInt32 count, const IoSetup& io, ViUInt32& got) override;
    ViStatus ReadStatusByte(const IoSetup& io, ViUInt16& stb) override;
    ViStatus Clear(const IoSetup& io) override;
    ViStatus Trigger(const IoSetup& io) override;
    ViStatus ControlRen(ViUInt16 mode, const IoSetup& io) override;
    void Abort() override;
    ViStatus GetAttribute(ViAttr attribute, void* out) override;
    ViStatus SetAttribute(ViAttr attribute, ViAttrState value) override;

private:
    GpibLink(std::shared_ptr<const GpibLibrary> library, const ResourceName& name, int ud, int timeoutCode);
    // Gives the descriptor the session's time-out, EOI and end-of-string
    // settings where they changed since the last call.
    ViStatus Configure(const IoSetup& io, std::optional<bool> eoi, bool forRead);
    ViStatus Set(int option, int setting, int& cached);

    const std::shared_ptr<const GpibLibrary> m_library;
    const ResourceName m_name;
    const std::string m_canonical;
    const int m_ud;
    // What the descriptor was last told; -1: not yet.
    int m_timeoutCode;
    int m_eot = 1;
    int m_eosRead = 0;
    int m_eosChar = -1;
    int m_readdr = -1;
    int m_unaddr = -1;
    bool m_dmaAllowed = false;
    ViInt16 m_ren = VI_STATE_UNKNOWN;
};

// The VISA status of a failed call of linux-gpib.
ViStatus StatusOf(const CallStatus& status);

}  // namespace visasim::gpib
