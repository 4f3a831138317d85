// Formatted I/O: viPrintf, viScanf, viQueryf and their va_list (viV*) and
// string (viS*) forms, over the session's formatted I/O buffers.
#include "api/ApiSupport.h"
#include "api/Trace.h"
#include "session/Events.h"
#include "format/FormattedInput.h"
#include "session/MessageIo.h"

#include <algorithm>
#include <cctype>
#include <cstring>

using namespace visasim;

namespace {

// The input of a string scan, as the trace shows it: text.
ViConstString Text(ViConstBuf buf)
{
    return reinterpret_cast<ViConstString>(buf);
}

ViStatus FormatSession(ViSession vi, std::shared_ptr<Session>& out)
{
    const ViStatus status = UsableSession(vi, out);
    if (status == VI_ERROR_INV_OBJECT)
        return status;
    if (!out->link->IsMessageBased())
        return VI_ERROR_NSUP_OPER;
    return status;
}

// Into the write buffer; a '\n' of the format string, or an indefinite
// block, ends the message: the buffer goes out with END.
class SessionSink : public PrintSink {
public:
    explicit SessionSink(Session& s) : m_s(s) {}
    ViStatus Put(std::string_view bytes) override { return BufferWrite(m_s, bytes); }
    ViStatus EndOfLine() override { return FlushWrite(m_s); }
    ViStatus EndOfMessage() override { return FlushWrite(m_s); }

private:
    Session& m_s;
};

class StringSink : public PrintSink {
public:
    ViStatus Put(std::string_view bytes) override
    {
        m_text.append(bytes);
        return VI_SUCCESS;
    }
    const std::string& Text() const { return m_text; }

private:
    std::string m_text;
};

// From the read buffer, one device read at a time; the input ends with
// the first response's END, so a conversion never waits for a second one.
class SessionSource : public ScanSource {
public:
    explicit SessionSource(Session& s) : m_s(s)
    {
        std::lock_guard lock(s.mutex);
        m_termChar = static_cast<char>(s.termChar);
    }
    bool Peek(char& c) override
    {
        if (m_failure < VI_SUCCESS)
            return false;
        ViStatus status = VI_SUCCESS;
        if (BufferPeek(m_s, c, status, !m_ended))
            return true;
        if (status < VI_SUCCESS)
            m_failure = status;
        return false;
    }
    void Take() override { m_ended |= BufferTake(m_s, 1); }
    ViStatus Failure() const override { return m_failure; }
    char TermChar() const override { return m_termChar; }

private:
    Session& m_s;
    bool m_ended = false;
    ViStatus m_failure = VI_SUCCESS;
    char m_termChar = '\n';
};

class StringSource : public ScanSource {
public:
    explicit StringSource(const char* text) : m_text(text ? text : "") {}
    bool Peek(char& c) override
    {
        if (m_pos >= m_text.size())
            return false;
        c = m_text[m_pos];
        return true;
    }
    void Take() override { ++m_pos; }

private:
    std::string_view m_text;
    std::size_t m_pos = 0;
};

ViStatus Print(Session& s, ViConstString format, va_list params)
{
    FormatArguments args;
    va_copy(args.list, params);
    SessionSink sink(s);
    ViStatus status = FormatPrint(format, args, sink);
    va_end(args.list);
    bool onAccess;
    {
        std::lock_guard lock(s.mutex);
        onAccess = s.writeBufferMode == VI_FLUSH_ON_ACCESS;
    }
    if (status == VI_SUCCESS && onAccess)
        status = FlushWrite(s);
    return status;
}

// After a scan: what is left of a response that has ended is only the
// blanks and line feed after its last item, and would stand in the way of
// the next scan; a read buffer in flush-on-access mode goes whole.
void AfterScan(Session& s)
{
    std::lock_guard lock(s.mutex);
    const bool blanks = std::all_of(s.formatRead.begin(), s.formatRead.end(),
                                    [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
    if ((s.formatReadEnded && blanks) || s.readBufferMode == VI_FLUSH_ON_ACCESS) {
        s.formatRead.clear();
        s.formatReadEnded = true;
    }
}

ViStatus Scan(Session& s, ViConstString format, va_list params)
{
    FormatArguments args;
    va_copy(args.list, params);
    SessionSource source(s);
    const ViStatus status = FormatScan(format, args, source);
    va_end(args.list);
    AfterScan(s);
    return status;
}

}  // namespace

extern "C" {

static ViStatus viVPrintfCall(ViSession vi, ViConstString writeFmt, va_list params)
{
    std::shared_ptr<Session> s;
    if (const ViStatus status = FormatSession(vi, s); status != VI_SUCCESS)
        return status;
    if (!writeFmt)
        return VI_ERROR_USER_BUF;
    std::lock_guard io(s->io);
    return Print(*s, writeFmt, params);
}

// The formatted calls trace their format strings, not what the list
// holds.
VI_API ViStatus viVPrintf(ViSession vi, ViConstString writeFmt, va_list params)
{
    return trace::TracedAs(
        vi, "viVPrintf", [&] { return viVPrintfCall(vi, writeFmt, params); }, vi, writeFmt);
}

VI_API ViStatus viPrintf(ViSession vi, ViConstString writeFmt, ...)
{
    va_list params;
    va_start(params, writeFmt);
    const ViStatus status = trace::TracedAs(
        vi, "viPrintf", [&] { return viVPrintfCall(vi, writeFmt, params); }, vi, writeFmt);
    va_end(params);
    return status;
}

static ViStatus viVSPrintfCall(ViSession vi, ViPBuf buf, ViConstString writeFmt, va_list parms)
{
    std::shared_ptr<Session> s;
    if (const ViStatus status = FormatSession(vi, s); status != VI_SUCCESS)
        return status;
    if (!buf || !writeFmt)
        return VI_ERROR_USER_BUF;
    FormatArguments args;
    va_copy(args.list, parms);
    StringSink sink;
    const ViStatus status = FormatPrint(writeFmt, args, sink);
    va_end(args.list);
    if (status == VI_SUCCESS) {
        std::memcpy(buf, sink.Text().data(), sink.Text().size());
        buf[sink.Text().size()] = '\0';
    }
    return status;
}

VI_API ViStatus viVSPrintf(ViSession vi, ViPBuf buf, ViConstString writeFmt, va_list parms)
{
    return trace::TracedAs(
        vi, "viVSPrintf", [&] { return viVSPrintfCall(vi, buf, writeFmt, parms); }, vi, trace::Out(buf), writeFmt);
}

VI_API ViStatus viSPrintf(ViSession vi, ViPBuf buf, ViConstString writeFmt, ...)
{
    va_list params;
    va_start(params, writeFmt);
    const ViStatus status = trace::TracedAs(
        vi, "viSPrintf", [&] { return viVSPrintfCall(vi, buf, writeFmt, params); }, vi, trace::Out(buf), writeFmt);
    va_end(params);
    return status;
}

static ViStatus viVScanfCall(ViSession vi, ViConstString readFmt, va_list arglist)
{
    std::shared_ptr<Session> s;
    if (const ViStatus status = FormatSession(vi, s); status != VI_SUCCESS)
        return status;
    if (!readFmt)
        return VI_ERROR_USER_BUF;
    std::lock_guard io(s->io);
    return Scan(*s, readFmt, arglist);
}

VI_API ViStatus viVScanf(ViSession vi, ViConstString readFmt, va_list arglist)
{
    return trace::TracedAs(
        vi, "viVScanf", [&] { return viVScanfCall(vi, readFmt, arglist); }, vi, readFmt);
}

VI_API ViStatus viScanf(ViSession vi, ViConstString readFmt, ...)
{
    va_list params;
    va_start(params, readFmt);
    const ViStatus status = trace::TracedAs(
        vi, "viScanf", [&] { return viVScanfCall(vi, readFmt, params); }, vi, readFmt);
    va_end(params);
    return status;
}

static ViStatus viVSScanfCall(ViSession vi, ViConstBuf buf, ViConstString readFmt, va_list arglist)
{
    std::shared_ptr<Session> s;
    if (const ViStatus status = FormatSession(vi, s); status != VI_SUCCESS)
        return status;
    if (!buf || !readFmt)
        return VI_ERROR_USER_BUF;
    FormatArguments args;
    va_copy(args.list, arglist);
    StringSource source(reinterpret_cast<const char*>(buf));
    const ViStatus status = FormatScan(readFmt, args, source);
    va_end(args.list);
    return status;
}

VI_API ViStatus viVSScanf(ViSession vi, ViConstBuf buf, ViConstString readFmt, va_list arglist)
{
    return trace::TracedAs(
        vi, "viVSScanf", [&] { return viVSScanfCall(vi, buf, readFmt, arglist); }, vi, Text(buf), readFmt);
}

VI_API ViStatus viSScanf(ViSession vi, ViConstBuf buf, ViConstString readFmt, ...)
{
    va_list params;
    va_start(params, readFmt);
    const ViStatus status = trace::TracedAs(
        vi, "viSScanf", [&] { return viVSScanfCall(vi, buf, readFmt, params); }, vi, Text(buf), readFmt);
    va_end(params);
    return status;
}

// The write part goes out whole, with END, before the read part reads.
static ViStatus viVQueryfCall(ViSession vi, ViConstString writeFmt, ViConstString readFmt, va_list params)
{
    std::shared_ptr<Session> s;
    if (const ViStatus status = FormatSession(vi, s); status != VI_SUCCESS)
        return status;
    if (!writeFmt || !readFmt)
        return VI_ERROR_USER_BUF;
    std::lock_guard io(s->io);
    FormatArguments args;
    va_copy(args.list, params);
    SessionSink sink(*s);
    ViStatus status = FormatPrint(writeFmt, args, sink);
    if (status == VI_SUCCESS)
        status = FlushWrite(*s);
    if (status == VI_SUCCESS) {
        SessionSource source(*s);
        status = FormatScan(readFmt, args, source);
        AfterScan(*s);
    }
    va_end(args.list);
    return status;
}

VI_API ViStatus viVQueryf(ViSession vi, ViConstString writeFmt, ViConstString readFmt, va_list params)
{
    return trace::TracedAs(
        vi, "viVQueryf", [&] { return viVQueryfCall(vi, writeFmt, readFmt, params); }, vi, writeFmt, readFmt);
}

VI_API ViStatus viQueryf(ViSession vi, ViConstString writeFmt, ViConstString readFmt, ...)
{
    va_list params;
    va_start(params, readFmt);
    const ViStatus status = trace::TracedAs(
        vi, "viQueryf", [&] { return viVQueryfCall(vi, writeFmt, readFmt, params); }, vi, writeFmt, readFmt);
    va_end(params);
    return status;
}

}  // extern "C"
