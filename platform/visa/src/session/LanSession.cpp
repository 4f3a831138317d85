/*
 * Serves an instrument session whose far end is a LAN link, turning each VISA operation into one
 * call on `s.lan`. OpenLink makes the link first; every other operation that takes a session
 * relies on it being there. Transfers copy the session's I/O settings under its mutex and run
 * without that mutex, so a slow instrument does not block other users of the session's state. The
 * attribute functions instead run with the mutex already held, and pass what they do not know to
 * the link. ListedResources stands apart: it needs no session and merges names from the bench and
 * a file.
 */
#include "session/LanSession.h"

#include "lan/SocketLink.h"
#include "lan/Vxi11Link.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <set>

namespace visasim::lan {
namespace {

// Milliseconds, the same as a new session's `timeout`; OpenLink never waits less than this.
constexpr ViUInt32 kDefaultTimeout = 2000;

// Takes the session's mutex itself. It is not recursive, so code that already holds it, such as
// GetAttribute, must read the fields directly.
IoSetup IoOf(Session& s)
{
    std::lock_guard lock(s.mutex);
    return IoSetup{s.timeout, s.termCharEnabled, s.termChar, s.sendEnd, s.suppressEnd};
}

// Writes exactly sizeof(T) bytes, so T has to be the attribute's own type: a wider one would
// overrun the caller's variable. Copying bytes also makes no demand on the alignment of `out`.
template <typename T>
ViStatus Put(void* out, T value)
{
    std::memcpy(out, &value, sizeof value);
    return VI_SUCCESS;
}

// Needs room for VI_FIND_BUFLEN characters at `out`; a longer text is cut so that the terminating
// NUL still fits.
ViStatus PutText(void* out, const std::string& text)
{
    const std::size_t n = std::min<std::size_t>(text.size(), VI_FIND_BUFLEN - 1);
    std::memcpy(out, text.data(), n);
    static_cast<char*>(out)[n] = '\0';
    return VI_SUCCESS;
}

std::string Trim(const std::string& text)
{
    // '\r' is in the set so that lines of a file with CRLF endings parse too. Once a first
    // character is found, the search for the last one cannot fail.
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

}  // namespace

ViStatus OpenLink(const LanResourceName& name, ViUInt32 openTimeout, std::shared_ptr<LanLink>& out)
{
    // Clamped to 2000..60000 ms: 500 becomes 2000, 5000 stays, and VI_TMO_INFINITE ends up as
    // 60000.
    const auto timeout = std::chrono::milliseconds(std::max(kDefaultTimeout, std::min<ViUInt32>(openTimeout, 60000)));
    std::unique_ptr<LanLink> link;
    const ViStatus status = name.socket ? SocketLink::Open(name, timeout, link) : Vxi11Link::Open(name, timeout, link);
    if (status == VI_SUCCESS)
        out = std::move(link);
    return status;
}

ViStatus Write(Session& s, ViConstBuf buf, ViUInt32 count, ViPUInt32 retCount)
{
    // Starts at zero and is handed out whatever the status, so a transfer that fails midway still
    // reports the count the link gave. `retCount` may be null.
    ViUInt32 written = 0;
    const ViStatus status = s.lan->Write(buf, count, IoOf(s), written);
    if (retCount)
        *retCount = written;
    return status;
}

ViStatus Read(Session& s, ViPBuf buf, ViUInt32 count, ViPUInt32 retCount)
{
    ViUInt32 got = 0;
    const ViStatus status = s.lan->Read(buf, count, IoOf(s), got);
    if (retCount)
        *retCount = got;
    return status;
}

ViStatus ReadStatusByte(Session& s, ViPUInt16 status)
{
    ViUInt16 stb = 0;
    const ViStatus result = s.lan->ReadStatusByte(IoOf(s), stb);
    // Unlike the counts of Read and Write, the caller's variable keeps its old value when the call
    // fails.
    if (result == VI_SUCCESS)
        *status = stb;
    return result;
}

ViStatus Clear(Session& s)
{
    return s.lan->Clear(IoOf(s));
}

ViStatus GetAttribute(Session& s, ViAttr attribute, void* out)
{
    const LanResourceName& name = s.lan->Name();
    switch (attribute) {
    case VI_ATTR_RSRC_CLASS:
        return PutText(out, name.socket ? "SOCKET" : "INSTR");
    case VI_ATTR_RSRC_NAME:
        return PutText(out, name.Canonical());
    case VI_ATTR_INTF_TYPE:
        return Put<ViUInt16>(out, VI_INTF_TCPIP);
    case VI_ATTR_INTF_NUM:
        return Put<ViUInt16>(out, name.board);
    case VI_ATTR_INTF_INST_NAME:
        return PutText(out, "TCPIP" + std::to_string(name.board) + " (LAN)");
    case VI_ATTR_TMO_VALUE:
        return Put<ViUInt32>(out, s.timeout);
    case VI_ATTR_MAX_QUEUE_LENGTH:
        return Put<ViUInt32>(out, 50);
    case VI_ATTR_TERMCHAR:
        return Put<ViUInt8>(out, s.termChar);
    case VI_ATTR_TERMCHAR_EN:
        return Put<ViBoolean>(out, s.termCharEnabled);
    case VI_ATTR_SEND_END_EN:
        return Put<ViBoolean>(out, s.sendEnd);
    case VI_ATTR_SUPPRESS_END_EN:
        return Put<ViBoolean>(out, s.suppressEnd);
    case VI_ATTR_DMA_ALLOW_EN:
        return Put<ViBoolean>(out, s.lan->dmaAllowed ? VI_TRUE : VI_FALSE);
    default:
        return s.lan->GetAttribute(attribute, out);
    }
}

ViStatus SetAttribute(Session& s, ViAttr attribute, ViAttrState value)
{
    switch (attribute) {
    // The replaced value is what gets stored, so GetAttribute reports 1 after VI_TMO_IMMEDIATE was
    // set.
    case VI_ATTR_TMO_VALUE:
        // Nothing on a network answers at once: an immediate time-out is
        // the shortest one that can be waited, 1 ms.
        s.timeout = value == VI_TMO_IMMEDIATE ? 1 : static_cast<ViUInt32>(value);
        return VI_SUCCESS;
    case VI_ATTR_DMA_ALLOW_EN:
        // Checked before the link is touched: a value such as 2 is refused and the old setting
        // stays.
        if (value != VI_TRUE && value != VI_FALSE)
            return VI_ERROR_NSUP_ATTR_STATE;
        s.lan->dmaAllowed = value == VI_TRUE;
        return VI_SUCCESS;
    case VI_ATTR_RSRC_CLASS:
    case VI_ATTR_RSRC_NAME:
    case VI_ATTR_INTF_TYPE:
    case VI_ATTR_INTF_NUM:
    case VI_ATTR_INTF_INST_NAME:
    case VI_ATTR_MAX_QUEUE_LENGTH:
        return VI_ERROR_ATTR_READONLY;
    case VI_ATTR_TERMCHAR:
    case VI_ATTR_TERMCHAR_EN:
    case VI_ATTR_SEND_END_EN:
    case VI_ATTR_SUPPRESS_END_EN:
        return VI_ERROR_NSUP_ATTR;  // the session layer keeps these
    default:
        return s.lan->SetAttribute(attribute, value);
    }
}

std::vector<std::string> ListedResources(const std::vector<std::string>& fromBench)
{
    std::vector<std::string> out;
    std::set<std::string> seen;
    // The set only detects repeats; the vector keeps the order of first appearance, so bench names
    // come first.
    const auto add = [&](const std::string& name) {
        if (seen.insert(name).second)
            out.push_back(name);
    };
    for (const std::string& name : fromBench)
        add(name);
    const char* path = std::getenv("VISA_LAN_RESOURCES");
    if (!path || !*path)
        return out;
    std::ifstream file(path);
    // One flag serves both messages below, so a process prints at most one of them however often
    // it searches.
    static std::once_flag reported;
    if (!file) {
        std::call_once(reported,
                       [path] { std::fprintf(stderr, "libvisa: cannot read the LAN resource file %s\n", path); });
        return out;
    }
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
        // Without a '#', find gives npos and substr keeps the whole line. Blank and comment-only
        // lines come out empty, yet still count in `number`, so the reported line matches an
        // editor's.
        const std::string text = Trim(line.substr(0, line.find('#')));
        if (text.empty())
            continue;
        if (const auto name = ParseLanResourceName(text)) {
            add(name->Canonical());
        } else {
            std::call_once(reported, [&] {
                std::fprintf(stderr, "libvisa: LAN resource file %s, line %d: '%s' is no TCPIP INSTR or SOCKET name\n",
                             path, number, text.c_str());
            });
        }
    }
    return out;
}

}  // namespace visasim::lan
