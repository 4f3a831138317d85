/*
 * Binds linux-gpib's entry points at run time and wraps them as methods returning a CallStatus.
 * Open fills the function pointers before anyone gets the object, so the wrappers call them
 * without checks; the optional ibstop is the exception. Each wrapper passes its call's status word
 * to Last, which adds the error and count of the same thread.
 */
#include "gpib/GpibLibrary.h"

#include <dlfcn.h>

namespace visasim::gpib {
namespace {

template <typename Fn>
bool Bind(void* handle, const char* name, Fn& out)
{
    // A missing symbol leaves `out` null, which is also what the result reports.
    out = reinterpret_cast<Fn>(dlsym(handle, name));
    return out != nullptr;
}

}  // namespace

std::unique_ptr<GpibLibrary> GpibLibrary::Open()
{
    void* handle = dlopen("libgpib.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return nullptr;
    std::unique_ptr<GpibLibrary> library(new GpibLibrary);
    library->m_handle = handle;
    GpibLibrary& l = *library;
    // The chain stops at the first missing symbol and leaves the later pointers null, so the
    // object must not be handed out unless `complete` is true.
    const bool complete =
        Bind(handle, "ibdev", l.m_dev) && Bind(handle, "ibonl", l.m_onl) && Bind(handle, "ibwrt", l.m_wrt) &&
        Bind(handle, "ibrd", l.m_rd) && Bind(handle, "ibrsp", l.m_rsp) && Bind(handle, "ibclr", l.m_clr) &&
        Bind(handle, "ibtrg", l.m_trg) && Bind(handle, "ibloc", l.m_loc) && Bind(handle, "ibsre", l.m_sre) &&
        Bind(handle, "ibconfig", l.m_config) && Bind(handle, "ibask", l.m_ask) &&
        Bind(handle, "FindLstn", l.m_findLstn) && Bind(handle, "ThreadIbsta", l.m_threadSta) &&
        Bind(handle, "ThreadIberr", l.m_threadErr) && Bind(handle, "ThreadIbcnt", l.m_threadCnt);
    // Bound outside the chain, so a library without ibstop still opens.
    Bind(handle, "ibstop", l.m_stop);
    if (!complete)
        return nullptr;  // the destructor lets go of the handle
    return library;
}

GpibLibrary::~GpibLibrary()
{
    if (m_handle)
        dlclose(m_handle);
}

// Must run on the thread that made the call and before its next GPIB call, which would overwrite
// the error and count.
CallStatus GpibLibrary::Last(int sta) const
{
    return CallStatus{sta, m_threadErr(), m_threadCnt()};
}

int GpibLibrary::Device(int board, int pad, int sad, int timeoutCode, CallStatus& status) const
{
    // EOI with the last byte of every write, no end-of-string character.
    const int ud = m_dev(board, pad, sad < 0 ? 0 : kSecondaryBase + sad, timeoutCode, 1, 0);
    // ibdev returns a descriptor rather than a status word, so the status is fetched separately.
    status = Last(m_threadSta());
    return ud;
}

CallStatus GpibLibrary::Write(int ud, const void* data, long count) const
{
    return Last(m_wrt(ud, data, count));
}

CallStatus GpibLibrary::Read(int ud, void* buffer, long count) const
{
    return Last(m_rd(ud, buffer, count));
}

CallStatus GpibLibrary::SerialPoll(int ud, char& statusByte) const
{
    return Last(m_rsp(ud, &statusByte));
}

CallStatus GpibLibrary::Clear(int ud) const
{
    return Last(m_clr(ud));
}

CallStatus GpibLibrary::Trigger(int ud) const
{
    return Last(m_trg(ud));
}

CallStatus GpibLibrary::GoToLocal(int ud) const
{
    return Last(m_loc(ud));
}

CallStatus GpibLibrary::RemoteEnable(int board, bool on) const
{
    return Last(m_sre(board, on ? 1 : 0));
}

CallStatus GpibLibrary::Config(int ud, int option, int setting) const
{
    return Last(m_config(ud, option, setting));
}

CallStatus GpibLibrary::Ask(int ud, int option, int& setting) const
{
    return Last(m_ask(ud, option, &setting));
}

void GpibLibrary::Stop(int ud) const
{
    if (m_stop)
        m_stop(ud);
}

// The status comes from ThreadIbsta, and its count is the number of entries filled in `found`.
CallStatus GpibLibrary::FindListeners(int board, const Addr4882* pads, Addr4882* found, int room) const
{
    m_findLstn(board, pads, found, room);
    return Last(m_threadSta());
}

}  // namespace visasim::gpib
