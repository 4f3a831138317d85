/*
 * Formats VISA calls as text and appends them, one line per call, to a sink chosen from the
 * environment at load time. The Show and Arg overloads turn single values into text, and the
 * templates in the header join them into an argument list. Resource is asked before the call runs
 * and Write after it, once the status and duration are known. The sink and its mutex are the
 * shared state; formatting happens outside the lock.
 */
#include "api/Trace.h"

#include "names/AttributeText.h"
#include "api/StatusText.h"
#include "session/Library.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <sys/syscall.h>
#include <unistd.h>

namespace visasim::trace {
namespace {

constexpr std::size_t kShownBytes = 40;  // a buffer is cut after these

// Where the lines go: opened once as the library loads, never closed (a
// call made while the process ends may still trace).
std::FILE* Open()
{
    const char* where = std::getenv("VISA_TRACE");
    // Unset and empty both mean no trace.
    if (!where || !*where)
        return nullptr;
    if (std::string(where) == "-")
        return stderr;
    // Append mode keeps the lines of earlier runs.
    std::FILE* file = std::fopen(where, "a");
    if (!file)
        std::fprintf(stderr, "libvisa: cannot write the trace to %s; tracing stays off\n", where);
    return file;
}

// Must stay above g_on, which is initialised from it: within one file, dynamic initialisation
// follows the order of definition.
std::FILE* const g_sink = Open();
std::mutex g_lineMutex;  // one line at a time

// A status by name: its text up to the colon, or in hex.
std::string StatusName(ViStatus status)
{
    if (const char* text = StatusText(status))
        return std::string(text, std::strcspn(text, ":"));
    // The cast to unsigned stops sign extension to 64 bits: an unlisted status of -1 shows as
    // 0xFFFFFFFF, not as sixteen digits.
    return Show(static_cast<std::uintmax_t>(static_cast<unsigned>(status)));
}

// Copies the bytes instead of dereferencing a cast pointer, so `at` needs no particular alignment
// or declared type.
template <typename T>
T Load(const void* at)
{
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

// The value at `at`, read as `kind` says: never more bytes than its width.
std::string ShowValue(AttributeKind kind, const void* at)
{
    switch (kind) {
    case AttributeKind::Text: {
        const auto* text = static_cast<const char*>(at);
        // The scan stops at VI_FIND_BUFLEN even if no NUL has been found.
        return ShowBuffer(text, ::strnlen(text, VI_FIND_BUFLEN));
    }
    case AttributeKind::Boolean: {
        const auto flag = Load<ViBoolean>(at);
        return flag == VI_TRUE ? "VI_TRUE" : flag == VI_FALSE ? "VI_FALSE" : Show(std::uintmax_t{flag});
    }
    case AttributeKind::U8:
        return Show(std::uintmax_t{Load<ViUInt8>(at)});
    case AttributeKind::U16:
        return Show(std::uintmax_t{Load<ViUInt16>(at)});
    case AttributeKind::I16:
        return Show(std::intmax_t{Load<ViInt16>(at)});
    case AttributeKind::U32:
        return Show(std::uintmax_t{Load<ViUInt32>(at)});
    case AttributeKind::I32:
        return Show(std::intmax_t{Load<ViInt32>(at)});
    case AttributeKind::U64:
        return Show(std::uintmax_t{Load<ViUInt64>(at)});
    case AttributeKind::Pointer:
        return Show(Load<const void*>(at));
    case AttributeKind::Status:
        return StatusName(Load<ViStatus>(at));
    case AttributeKind::EventType:
        return Show(Event{Load<ViEventType>(at)});
    }
    // Reached for a kind without a case above: the address is shown and nothing is read through
    // it.
    return Show(at);
}

}  // namespace

// False until this initialiser has run, so a call made earlier during loading takes the untraced
// path.
bool g_on = g_sink != nullptr;

std::string Show(std::intmax_t value)
{
    return std::to_string(value);
}

std::string Show(std::uintmax_t value)
{
    char text[24];
    // Small values read as counts, larger ones as hex: 65535 gives "65535", 65536 gives "0x10000".
    std::snprintf(text, sizeof text, value > 0xFFFF ? "0x%jX" : "%ju", value);
    return text;
}

std::string Show(const void* pointer)
{
    char text[24];
    std::snprintf(text, sizeof text, "%p", pointer);
    return text;
}

std::string Show(const char* text)
{
    return text ? ShowBuffer(text, std::char_traits<char>::length(text)) : "NULL";
}

std::string ShowBuffer(const void* bytes, std::size_t count)
{
    if (!bytes)
        return "NULL";
    const auto* p = static_cast<const unsigned char*>(bytes);
    std::string out = "\"";
    // The limit counts input bytes, not output characters; an escaped byte can take up to four.
    for (std::size_t i = 0; i < count && i < kShownBytes; ++i) {
        const unsigned char c = p[i];
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '"' || c == '\\')
            out += {'\\', static_cast<char>(c)};
        else if (c >= 0x20 && c < 0x7F)
            out += static_cast<char>(c);
        else {
            // Four characters such as \x1B, plus the NUL.
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    out += '"';
    // A 100-byte buffer shows its first 40 bytes, then ...(100 bytes).
    if (count > kShownBytes)
        out += "...(" + std::to_string(count) + " bytes)";
    return out;
}

std::string Show(Attribute attribute)
{
    if (const AttributeInfo* info = FindAttribute(attribute.id))
        return info->name;
    return Show(std::uintmax_t{attribute.id});
}

std::string Show(AttributeState state)
{
    const AttributeInfo* info = FindAttribute(state.id);
    // Narrowing first restores the sign: a state of 0xFFFF for a 16-bit signed attribute shows as
    // -1.
    if (info && info->kind == AttributeKind::I16)
        return Show(std::intmax_t{static_cast<ViInt16>(state.value)});
    if (info && info->kind == AttributeKind::I32)
        return Show(std::intmax_t{static_cast<ViInt32>(state.value)});
    return Show(std::uintmax_t{state.value});
}

std::string Show(Event event)
{
    if (const char* name = EventName(event.type))
        return name;
    return Show(std::uintmax_t{event.type});
}

std::string Arg(AttributeOut out, ViStatus status)
{
    const AttributeInfo* info = FindAttribute(out.id);
    // After a failure the target may not have been written, and without a known kind its width is
    // unknown, so only the address is shown.
    if (!out.at || status < VI_SUCCESS || !info)
        return Show(static_cast<const void*>(out.at));
    return "->" + ShowValue(info->kind, out.at);
}

std::string Arg(EventOut out, ViStatus status)
{
    if (!out.at || status < VI_SUCCESS)
        return Show(static_cast<const void*>(out.at));
    return "->" + Show(Event{*out.at});
}

std::string Resource(ViObject vi)
{
    // The leading space lets Write place the name straight after the session number; with no
    // session or no link nothing is added.
    if (const auto session = Library::Instance().Sessions().Find(vi); session && session->link)
        return " " + session->link->Name();
    return {};
}

// Needs an open sink, so call it only when g_on is true, as Run does.
void Write(const char* function, ViObject vi, const std::string& resource, const std::string& arguments,
           ViStatus status, Clock::duration took)
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    ::localtime_r(&now.tv_sec, &local);
    const std::string name = StatusName(status);
    const double ms = std::chrono::duration<double, std::milli>(took).count();
    // Taken after the slower formatting, and held until the line is flushed.
    std::lock_guard lock(g_lineMutex);
    // Nanoseconds divided by 1000 give six digits of microseconds: 5000000 prints as .005000.
    std::fprintf(g_sink, "%02d:%02d:%02d.%06ld %ld %s(%s) vi=0x%X%s = %s (%.3f ms)\n", local.tm_hour, local.tm_min,
                 local.tm_sec, now.tv_nsec / 1000, static_cast<long>(::syscall(SYS_gettid)), function,
                 arguments.c_str(), static_cast<unsigned>(vi), resource.c_str(), name.c_str(), ms);
    // Flushing each line keeps it in the file even if the process crashes afterwards.
    std::fflush(g_sink);
}

}  // namespace visasim::trace
