// Small helpers shared by the files that implement the VISA entry points.
#pragma once

#include "Library.h"
#include "Session.h"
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

// Copies a text into a caller's buffer of VI_FIND_BUFLEN characters.
inline void CopyText(const std::string& text, ViChar* out)
{
    const std::size_t n = text.size() < VI_FIND_BUFLEN - 1 ? text.size() : VI_FIND_BUFLEN - 1;
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
}

}  // namespace visasim
