// linux-gpib's C library, loaded by name (libgpib.so.0) when a GPIB
// resource is first asked for: our library does not depend on it, and
// without it GPIB resources are simply absent. Each call hands back the
// calling thread's ibsta, iberr and ibcnt.
#pragma once

#include "gpib/GpibApi.h"

#include <memory>

namespace visasim::gpib {

// What one call left: linux-gpib's thread-local status.
struct CallStatus {
    int sta = 0;
    int err = 0;
    long count = 0;
    bool Failed() const { return (sta & kErr) != 0; }
};

class GpibLibrary {
public:
    // Null when libgpib.so.0 is not installed or lacks an entry point.
    static std::unique_ptr<GpibLibrary> Open();
    ~GpibLibrary();
    GpibLibrary(const GpibLibrary&) = delete;
    GpibLibrary& operator=(const GpibLibrary&) = delete;

    // -1 when the board cannot be used (iberr says why).
    int Device(int board, int pad, int sad, int timeoutCode, CallStatus& status) const;
    void Close(int ud) const { m_onl(ud, 0); }
    CallStatus Write(int ud, const void* data, long count) const;
    CallStatus Read(int ud, void* buffer, long count) const;
    CallStatus SerialPoll(int ud, char& statusByte) const;
    CallStatus Clear(int ud) const;
    CallStatus Trigger(int ud) const;
    CallStatus GoToLocal(int ud) const;
    CallStatus RemoteEnable(int board, bool on) const;
    CallStatus Config(int ud, int option, int setting) const;
    CallStatus Ask(int ud, int option, int& setting) const;
    // Ends a transfer of `ud` waiting in another thread, where the library
    // can.
    void Stop(int ud) const;
    // The listeners at the primary addresses given (kNoAddress ends the
    // list), with their secondary addresses where they need one.
    CallStatus FindListeners(int board, const Addr4882* pads, Addr4882* found, int room) const;

private:
    GpibLibrary() = default;
    CallStatus Last(int sta) const;

    void* m_handle = nullptr;
    IbDev m_dev = nullptr;
    IbOnl m_onl = nullptr;
    IbWrt m_wrt = nullptr;
    IbRd m_rd = nullptr;
    IbRsp m_rsp = nullptr;
    IbClr m_clr = nullptr;
    IbTrg m_trg = nullptr;
    IbLoc m_loc = nullptr;
    IbSre m_sre = nullptr;
    IbConfig m_config = nullptr;
    IbAsk m_ask = nullptr;
    IbStop m_stop = nullptr;  // optional
    FindLstnFn m_findLstn = nullptr;
    ThreadValue m_threadSta = nullptr;
    ThreadValue m_threadErr = nullptr;
    ThreadValue m_threadCnt = nullptr;
};

}  // namespace visasim::gpib
