// Message-based I/O: each write is one complete message; its reply waits in
// the session until read.
#include "ApiSupport.h"
#include "lan/LanLink.h"
#include "lan/LanSession.h"

#include <algorithm>

using namespace visasim;

namespace {

// An instrument session of a message-based device, or the status why not.
ViStatus MessageSession(ViSession vi, std::shared_ptr<Session>& out)
{
    out = FindSession(vi, SessionKind::Instrument);
    if (!out)
        return VI_ERROR_INV_OBJECT;
    return out->lan || out->device->IsMessageBased() ? VI_SUCCESS : VI_ERROR_NSUP_OPER;
}

ViUInt32 TimeoutOf(Session& s)
{
    std::lock_guard lock(s.mutex);
    return s.timeout;
}

ViStatus TimeOut(Session& s)
{
    Library::Instance().WaitTimeout(TimeoutOf(s));
    return VI_ERROR_TMO;
}

}  // namespace

extern "C" {

VI_API ViStatus viWrite(ViSession vi, ViConstBuf buf, ViUInt32 cnt, ViPUInt32 retCnt)
{
    if (retCnt)
        *retCnt = 0;
    std::shared_ptr<Session> s;
    if (const ViStatus status = MessageSession(vi, s); status != VI_SUCCESS)
        return status;
    if (!buf && cnt)
        return VI_ERROR_USER_BUF;
    if (s->lan)
        return lan::Write(*s, buf, cnt, retCnt);
    const std::string_view message(reinterpret_cast<const char*>(buf), buf ? cnt : 0);
    SimDevice::WriteResult result = s->device->Write(message);
    if (result.timedOut)
        return TimeOut(*s);
    {
        // A new message drops an answer nobody read.
        std::lock_guard lock(s->mutex);
        s->pending = std::move(result.reply);
    }
    if (retCnt)
        *retCnt = cnt;
    return VI_SUCCESS;
}

VI_API ViStatus viRead(ViSession vi, ViPBuf buf, ViUInt32 cnt, ViPUInt32 retCnt)
{
    if (retCnt)
        *retCnt = 0;
    std::shared_ptr<Session> s;
    if (const ViStatus status = MessageSession(vi, s); status != VI_SUCCESS)
        return status;
    if (!buf && cnt)
        return VI_ERROR_USER_BUF;
    if (s->lan)
        return lan::Read(*s, buf, cnt, retCnt);
    const bool faulted = s->device->ReadTimesOut();
    {
        std::lock_guard lock(s->mutex);
        if (faulted)
            s->pending.clear();  // the reply is lost with the time-out
        if (!s->pending.empty()) {
            std::size_t n = std::min<std::size_t>(cnt, s->pending.size());
            bool atTermChar = false;
            if (s->termCharEnabled) {
                const auto term = s->pending.find(static_cast<char>(s->termChar));
                if (term != std::string::npos && term < n) {
                    n = term + 1;
                    atTermChar = true;
                }
            }
            std::copy_n(s->pending.begin(), n, buf);
            s->pending.erase(0, n);
            if (retCnt)
                *retCnt = static_cast<ViUInt32>(n);
            if (s->pending.empty())
                return VI_SUCCESS;  // END came with the last byte
            return atTermChar ? VI_SUCCESS_TERM_CHAR : VI_SUCCESS_MAX_CNT;
        }
    }
    return TimeOut(*s);
}

VI_API ViStatus viFlush(ViSession vi, ViUInt16 mask)
{
    std::shared_ptr<Session> s;
    if (const ViStatus status = MessageSession(vi, s); status != VI_SUCCESS)
        return status;
    if (mask == 0)
        return VI_ERROR_INV_MASK;
    constexpr ViUInt16 kDropInput = VI_READ_BUF | VI_READ_BUF_DISCARD | VI_IO_IN_BUF | VI_IO_IN_BUF_DISCARD;
    if (mask & kDropInput) {
        if (s->lan)
            s->lan->DiscardInput();
        std::lock_guard lock(s->mutex);
        s->pending.clear();
    }
    return VI_SUCCESS;
}

VI_API ViStatus viClear(ViSession vi)
{
    std::shared_ptr<Session> s;
    if (const ViStatus status = MessageSession(vi, s); status != VI_SUCCESS)
        return status;
    if (s->lan)
        return lan::Clear(*s);
    std::lock_guard lock(s->mutex);
    s->pending.clear();
    return VI_SUCCESS;
}

VI_API ViStatus viReadSTB(ViSession vi, ViPUInt16 status)
{
    std::shared_ptr<Session> s;
    if (const ViStatus st = MessageSession(vi, s); st != VI_SUCCESS)
        return st;
    if (!status)
        return VI_ERROR_USER_BUF;
    if (s->lan)
        return lan::ReadStatusByte(*s, status);
    *status = s->device->StatusByte();
    return VI_SUCCESS;
}

}  // extern "C"
