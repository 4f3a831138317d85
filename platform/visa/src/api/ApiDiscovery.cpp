// The report of the last search's LAN discovery (not a VISA call).
#include "visa/lan_discovery.h"

#include "api/ApiSupport.h"
#include "api/Trace.h"

namespace {

ViStatus DiscoveryReport(ViChar report[], ViUInt32 size)
{
    using visasim::Library;
    if (!report || size == 0)
        return VI_ERROR_USER_BUF;
    std::string text;
    for (const std::string& line : Library::Instance().DiscoveryReport()) {
        const std::size_t more = (text.empty() ? 0 : 1) + line.size();
        if (text.size() + more >= size)
            break;  // whole lines only
        text += (text.empty() ? "" : "\n") + line;
    }
    std::memcpy(report, text.c_str(), text.size() + 1);
    return VI_SUCCESS;
}

}  // namespace

extern "C" VI_API ViStatus cvsLanDiscoveryReport(ViChar report[], ViUInt32 size)
{
    return visasim::trace::Logged<DiscoveryReport>(VI_NULL, "cvsLanDiscoveryReport", visasim::trace::Out(report), size);
}
