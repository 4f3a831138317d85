// Small helpers shared by the files that implement the VISA entry points.
#pragma once

#include "Library.h"
#include "Session.h"
#include "lan/LanLink.h"
#include "visa/visa.h"

#include <cstring>
#include <memory>
#include <string>

namespace visasim {

inline std::shared_ptr<Session> FindSession(ViObject vi)
{
    return Library::Instance().Sessions().Find(vi);
}

inline std::shared_ptr<Session> FindSession(ViObject vi, SessionKind kind)
{
    auto session = FindSession(vi);
    return session && session->kind == kind ? session : nullptr;
}

// The locks of the session's resource.
inline ResourceLock& LocksOf(Session& s)
{
    return s.device ? s.device->Locks() : Library::Instance().LanLocks(s.lan->Name().Canonical());
}

// An instrument session the caller may use now: VI_ERROR_INV_OBJECT for no
// such session, VI_ERROR_RSRC_LOCKED when another session holds the
// resource's lock.
inline ViStatus UsableSession(ViSession vi, std::shared_ptr<Session>& out)
{
    out = FindSession(vi, SessionKind::Instrument);
    if (!out)
        return VI_ERROR_INV_OBJECT;
    return LocksOf(*out).Allows(out->id) ? VI_SUCCESS : VI_ERROR_RSRC_LOCKED;
}

// Copies a text into a caller's buffer of VI_FIND_BUFLEN characters.
inline void CopyText(const std::string& text, ViChar* out)
{
    const std::size_t n = text.size() < VI_FIND_BUFLEN - 1 ? text.size() : VI_FIND_BUFLEN - 1;
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
}

}  // namespace visasim
