// Message-based I/O: writes with or without END, reads up to END, the
// termination character or a count, device clear, serial poll, triggers,
// REN, and the formatted I/O buffers as viBufWrite, viBufRead, viSetBuf and
// viFlush see them.
#include "api/ApiSupport.h"
#include "api/Trace.h"
#include "session/Events.h"
#include "session/MessageIo.h"

#include <algorithm>

using namespace visasim;

namespace {

// An instrument session of a message-based device that the caller may use.
ViStatus MessageSession(ViSession vi, std::shared_ptr<Session>& out)
{
    const ViStatus status = UsableSession(vi, out);
    if (status == VI_ERROR_INV_OBJECT)
        return status;
    if (!out->link->IsMessageBased())
        return VI_ERROR_NSUP_OPER;
    return status;
}

bool SendsEnd(Session& s)
{
    std::lock_guard lock(s.mutex);
    return s.sendEnd;
}

// viWrite and viBufWrite: the same checks and count, another way of sending.
template <typename Send>
ViStatus WriteCall(ViSession vi, ViConstBuf buf, ViUInt32 cnt, ViPUInt32 retCnt, Send send)
{
    if (retCnt)
        *retCnt = 0;
    std::shared_ptr<Session> s;
    if (const ViStatus status = MessageSession(vi, s); status != VI_SUCCESS)
        return status;
    if (!buf && cnt)
        return VI_ERROR_USER_BUF;
    std::lock_guard io(s->io);
    if (const ViStatus status = send(*s, std::string_view(reinterpret_cast<const char*>(buf), buf ? cnt : 0));
        status != VI_SUCCESS)
        return status;
    if (retCnt)
        *retCnt = cnt;
    return VI_SUCCESS;
}

// viRead and viBufRead: the same checks and count, another way of receiving.
template <typename Receive>
ViStatus ReadCall(ViSession vi, ViPBuf buf, ViUInt32 cnt, ViPUInt32 retCnt, Receive receive)
{
    if (retCnt)
        *retCnt = 0;
    std::shared_ptr<Session> s;
    if (const ViStatus status = MessageSession(vi, s); status != VI_SUCCESS)
        return status;
    if (!buf && cnt)
        return VI_ERROR_USER_BUF;
    std::lock_guard io(s->io);
    std::size_t got = 0;
    const ViStatus status = receive(*s, reinterpret_cast<char*>(buf), cnt, got);
    if (retCnt)
        *retCnt = static_cast<ViUInt32>(got);
    return status;
}

}  // namespace

extern "C" {

static ViStatus viWriteCall(ViSession vi, ViConstBuf buf, ViUInt32 cnt, ViPUInt32 retCnt)
{
    return WriteCall(vi, buf, cnt, retCnt,
                     [](Session& s, std::string_view bytes) { return SendBytes(s, bytes, SendsEnd(s)); });
}

VI_API ViStatus viWrite(ViSession vi, ViConstBuf buf, ViUInt32 cnt, ViPUInt32 retCnt)
{
    return trace::Traced<viWriteCall>(vi, "viWrite", vi, buf, cnt, retCnt);
}

static ViStatus viReadCall(ViSession vi, ViPBuf buf, ViUInt32 cnt, ViPUInt32 retCnt)
{
    return ReadCall(vi, buf, cnt, retCnt, ReceiveBytes);
}

VI_API ViStatus viRead(ViSession vi, ViPBuf buf, ViUInt32 cnt, ViPUInt32 retCnt)
{
    return trace::Traced<viReadCall>(vi, "viRead", vi, buf, cnt, retCnt);
}

static ViStatus viBufWriteCall(ViSession vi, ViConstBuf buf, ViUInt32 cnt, ViPUInt32 retCnt)
{
    return WriteCall(vi, buf, cnt, retCnt, BufferWrite);
}

VI_API ViStatus viBufWrite(ViSession vi, ViConstBuf buf, ViUInt32 cnt, ViPUInt32 retCnt)
{
    return trace::Traced<viBufWriteCall>(vi, "viBufWrite", vi, buf, cnt, retCnt);
}

static ViStatus viBufReadCall(ViSession vi, ViPBuf buf, ViUInt32 cnt, ViPUInt32 retCnt)
{
    return ReadCall(vi, buf, cnt, retCnt, BufferRead);
}

VI_API ViStatus viBufRead(ViSession vi, ViPBuf buf, ViUInt32 cnt, ViPUInt32 retCnt)
{
    return trace::Traced<viBufReadCall>(vi, "viBufRead", vi, buf, cnt, retCnt);
}

static ViStatus viSetBufCall(ViSession vi, ViUInt16 mask, ViUInt32 size)
{
    std::shared_ptr<Session> s;
    if (const ViStatus status = MessageSession(vi, s); status != VI_SUCCESS)
        return status;
    constexpr ViUInt16 kKnown = VI_READ_BUF | VI_WRITE_BUF | VI_IO_IN_BUF | VI_IO_OUT_BUF;
    if (mask == 0 || (mask & ~kKnown))
        return VI_ERROR_INV_MASK;
    if (size == 0)
        return VI_ERROR_ALLOC;
    std::lock_guard io(s->io);
    // A write buffer made smaller first sends what it holds.
    if (mask & VI_WRITE_BUF)
        if (const ViStatus status = FlushWrite(*s); status != VI_SUCCESS)
            return status;
    std::lock_guard lock(s->mutex);
    if (mask & VI_READ_BUF)
        s->formatReadSize = size;
    if (mask & VI_WRITE_BUF)
        s->formatWriteSize = size;
    // The low-level buffers of the simulated bus have no size to set.
    return VI_SUCCESS;
}

VI_API ViStatus viSetBuf(ViSession vi, ViUInt16 mask, ViUInt32 size)
{
    return trace::Traced<viSetBufCall>(vi, "viSetBuf", vi, mask, size);
}

static ViStatus viFlushCall(ViSession vi, ViUInt16 mask)
{
    std::shared_ptr<Session> s;
    if (const ViStatus status = MessageSession(vi, s); status != VI_SUCCESS)
        return status;
    constexpr ViUInt16 kKnown = VI_READ_BUF | VI_WRITE_BUF | VI_READ_BUF_DISCARD | VI_WRITE_BUF_DISCARD | VI_IO_IN_BUF |
                                VI_IO_OUT_BUF | VI_IO_IN_BUF_DISCARD | VI_IO_OUT_BUF_DISCARD;
    const auto both = [mask](ViUInt16 a, ViUInt16 b) { return (mask & a) && (mask & b); };
    if (mask == 0 || (mask & ~kKnown) || both(VI_READ_BUF, VI_READ_BUF_DISCARD) ||
        both(VI_WRITE_BUF, VI_WRITE_BUF_DISCARD) || both(VI_IO_IN_BUF, VI_IO_IN_BUF_DISCARD) ||
        both(VI_IO_OUT_BUF, VI_IO_OUT_BUF_DISCARD))
        return VI_ERROR_INV_MASK;
    std::lock_guard io(s->io);
    if (mask & VI_WRITE_BUF_DISCARD) {
        std::lock_guard lock(s->mutex);
        s->formatWrite.clear();
    }
    if (mask & VI_WRITE_BUF)
        if (const ViStatus status = FlushWrite(*s); status != VI_SUCCESS)
            return status;
    if (mask & (VI_READ_BUF | VI_READ_BUF_DISCARD))
        DiscardRead(*s, false);
    if (mask & (VI_READ_BUF | VI_READ_BUF_DISCARD | VI_IO_IN_BUF | VI_IO_IN_BUF_DISCARD)) {
        // The rest of the response until END goes with the read buffer.
        s->link->DiscardInput();
    }
    if (mask & VI_IO_OUT_BUF_DISCARD)
        s->link->DiscardOutput();
    if (mask & VI_IO_OUT_BUF)  // a message without END so far is sent as it is
        if (const ViStatus status = s->link->FlushOutput(LinkIo(*s, true)); status != VI_SUCCESS)
            return status;
    return VI_SUCCESS;
}

VI_API ViStatus viFlush(ViSession vi, ViUInt16 mask)
{
    return trace::Traced<viFlushCall>(vi, "viFlush", vi, mask);
}

static ViStatus viClearCall(ViSession vi)
{
    std::shared_ptr<Session> s;
    if (const ViStatus status = MessageSession(vi, s); status != VI_SUCCESS)
        return status;
    std::lock_guard io(s->io);
    return DropMessages(*s);
}

VI_API ViStatus viClear(ViSession vi)
{
    return trace::Traced<viClearCall>(vi, "viClear", vi);
}

static ViStatus viReadSTBCall(ViSession vi, ViPUInt16 status)
{
    std::shared_ptr<Session> s;
    if (const ViStatus st = MessageSession(vi, s); st != VI_SUCCESS)
        return st;
    if (!status)
        return VI_ERROR_USER_BUF;
    ViUInt16 stb = 0;
    const ViStatus result = s->link->ReadStatusByte(LinkIo(*s, true), stb);
    if (result == VI_SUCCESS)
        *status = stb;
    return result;
}

VI_API ViStatus viReadSTB(ViSession vi, ViPUInt16 status)
{
    return trace::Traced<viReadSTBCall>(vi, "viReadSTB", vi, status);
}

static ViStatus viAssertTriggerCall(ViSession vi, ViUInt16 protocol)
{
    std::shared_ptr<Session> s;
    if (const ViStatus status = MessageSession(vi, s); status != VI_SUCCESS)
        return status;
    if (protocol != VI_TRIG_PROT_DEFAULT)
        return VI_ERROR_INV_PROT;
    return s->link->Trigger(LinkIo(*s, true));
}

VI_API ViStatus viAssertTrigger(ViSession vi, ViUInt16 protocol)
{
    return trace::Traced<viAssertTriggerCall>(vi, "viAssertTrigger", vi, protocol);
}

static ViStatus viGpibControlRENCall(ViSession vi, ViUInt16 mode)
{
    std::shared_ptr<Session> s;
    if (const ViStatus status = MessageSession(vi, s); status != VI_SUCCESS)
        return status;
    return s->link->ControlRen(mode, LinkIo(*s, true));
}

VI_API ViStatus viGpibControlREN(ViSession vi, ViUInt16 mode)
{
    return trace::Traced<viGpibControlRENCall>(vi, "viGpibControlREN", vi, mode);
}

// Word serial commands of a VXI or GPIB-VXI message-based device: the
// commands an R7316 answers are Clear, Trigger and Read STB.
static ViStatus viVxiCommandQueryCall(ViSession vi, ViUInt16 mode, ViUInt32 cmd, ViPUInt32 response)
{
    std::shared_ptr<Session> s;
    if (const ViStatus status = MessageSession(vi, s); status != VI_SUCCESS)
        return status;
    ViUInt16 type = 0;
    if (s->link->GetAttribute(VI_ATTR_INTF_TYPE, &type) != VI_SUCCESS ||
        (type != VI_INTF_VXI && type != VI_INTF_GPIB_VXI))
        return VI_ERROR_NSUP_OPER;  // word serial is VXI's
    const bool sends = mode == VI_VXI_CMD16 || mode == VI_VXI_CMD16_RESP16 || mode == VI_VXI_CMD32 ||
                       mode == VI_VXI_CMD32_RESP16 || mode == VI_VXI_CMD32_RESP32;
    const bool answers = mode == VI_VXI_CMD16_RESP16 || mode == VI_VXI_RESP16 || mode == VI_VXI_CMD32_RESP16 ||
                         mode == VI_VXI_CMD32_RESP32 || mode == VI_VXI_RESP32;
    if (!sends && !answers)
        return VI_ERROR_INV_MODE;
    if (answers && !response)
        return VI_ERROR_USER_BUF;
    std::lock_guard io(s->io);
    if (sends) {
        constexpr ViUInt32 kClear = 0xFFFF, kTrigger = 0xEDFF, kReadStb = 0xCFFF;
        const bool wide = mode == VI_VXI_CMD32 || mode == VI_VXI_CMD32_RESP16 || mode == VI_VXI_CMD32_RESP32;
        std::optional<ViUInt32> reply;
        if (wide || cmd > 0xFFFF)
            return VI_ERROR_IO;  // no 32-bit command is known to the device
        switch (cmd) {
        case kClear:
            DropMessages(*s);
            break;
        case kTrigger:
            s->link->Trigger(LinkIo(*s, true));
            break;
        case kReadStb: {
            ViUInt16 stb = 0;
            s->link->ReadStatusByte(LinkIo(*s, true), stb);
            reply = stb;
            break;
        }
        default:
            return VI_ERROR_IO;  // the device refuses a command it does not know
        }
        std::lock_guard lock(s->mutex);
        s->wordSerialResponse = reply;
    }
    if (!answers)
        return VI_SUCCESS;
    std::optional<ViUInt32> reply;
    {
        std::lock_guard lock(s->mutex);
        reply = std::exchange(s->wordSerialResponse, std::nullopt);
    }
    if (!reply) {
        // Nothing to answer: the response never comes.
        ViUInt32 timeout;
        {
            std::lock_guard lock(s->mutex);
            timeout = s->timeout;
        }
        Library::Instance().WaitTimeout(timeout);
        return VI_ERROR_TMO;
    }
    *response = *reply;
    return VI_SUCCESS;
}

VI_API ViStatus viVxiCommandQuery(ViSession vi, ViUInt16 mode, ViUInt32 cmd, ViPUInt32 response)
{
    return trace::Traced<viVxiCommandQueryCall>(vi, "viVxiCommandQuery", vi, mode, cmd, response);
}

}  // extern "C"
