// Small helpers shared by the files that implement the VISA entry points.
#pragma once

#include "session/Library.h"
#include "session/Session.h"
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

}  // namespace visasim
