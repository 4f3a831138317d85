#pragma once
// The VISA entry points discovery uses, bound by name from the loaded
// library, and small RAII holders for what it opens.
#include <cstdint>
#include <optional>
#include <string>

#include "framework/DynamicLibrary.h"
#include "visa/lan_discovery.h"
#include "visa/visa.h"

struct VisaEntryPoints {
    decltype(&viOpenDefaultRM) openDefaultRM = nullptr;
    decltype(&viFindRsrc) findRsrc = nullptr;
    decltype(&viFindNext) findNext = nullptr;
    decltype(&viOpen) open = nullptr;
    decltype(&viGetAttribute) getAttribute = nullptr;
    decltype(&viWrite) write = nullptr;
    decltype(&viRead) read = nullptr;
    decltype(&viClose) close = nullptr;
    decltype(&viFlush) flush = nullptr;  // bound with the others, never called
    // Our library's report of its LAN discovery; other libraries lack it,
    // and it is not needed.
    decltype(&cvsLanDiscoveryReport) lanDiscoveryReport = nullptr;

    // All of them bound: a library lacking one counts as no VISA library.
    bool Complete() const;
    // The names of those not bound, for the /d report.
    std::string Missing() const;
};

VisaEntryPoints BindVisa(const fw::DynamicLibrary& library);

// A VISA session, find list or resource manager, closed when it goes.
class VisaObject {
public:
    VisaObject() = default;
    VisaObject(const VisaEntryPoints& visa, ViObject handle) : m_visa(&visa), m_handle(handle) {}
    ~VisaObject() { Reset(); }
    VisaObject(VisaObject&& other) noexcept;
    VisaObject& operator=(VisaObject&& other) noexcept;
    VisaObject(const VisaObject&) = delete;
    VisaObject& operator=(const VisaObject&) = delete;

    ViObject Get() const { return m_handle; }
    explicit operator bool() const { return m_visa != nullptr; }
    void Reset();

private:
    const VisaEntryPoints* m_visa = nullptr;
    ViObject m_handle = VI_NULL;
};

// Opens a resource (access mode VI_NULL, open time-out 0); the session is
// held only when the open reported success or a warning.
struct OpenResult {
    ViStatus status = VI_ERROR_RSRC_NFOUND;
    VisaObject session;
};
OpenResult OpenResource(const VisaEntryPoints& visa, ViSession rm, const std::string& resource);

// A 16-bit attribute, or nothing when the status is not `wanted`. Read into
// a wider zeroed buffer so that a library writing more than two bytes
// cannot overrun it.
struct Attr16 {
    ViStatus status;
    std::uint16_t value;
};
Attr16 ReadAttr16(const VisaEntryPoints& visa, ViSession vi, ViAttr attribute);

// Writes a query and reads its reply: at most kMaxReply bytes, never past
// the buffer, with or without a terminator. Nothing on a negative status.
inline constexpr ViUInt32 kMaxReply = 100;
std::optional<std::string> Query(const VisaEntryPoints& visa, ViSession vi, const std::string& query);
