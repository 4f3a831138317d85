/*
 * Opens a link by the kind of its name, and builds the list of LAN names a search reports. The
 * list grows in a fixed order: bench names, names from the resource file, VXI-11 hosts, then mDNS
 * services, with a name met again left at its first place. The file is read before discovery
 * starts because its lines may also change the discovery settings. Complaints go to standard error
 * through once-flags that last as long as the process, so a repeated search stays quiet.
 */
#include "lan/LanResources.h"

#include "lan/Discovery.h"
#include "lan/MdnsDiscovery.h"
#include "lan/SocketLink.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <future>
#include <mutex>
#include <set>

namespace visasim::lan {
namespace {

// Milliseconds; the shortest wait an open is given.
constexpr ViUInt32 kDefaultTimeout = 2000;

// Blanks, tabs and the '\r' of a CRLF file go from both ends. For " ab\r" the first kept index is
// 1 and the last 2, so 2 characters are taken.
std::string Trim(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

}  // namespace

ViStatus OpenLink(const LanResourceName& name, ViUInt32 openTimeout, Vxi11Loader& vxi11, std::shared_ptr<LanLink>& out)
{
    // The wait is held between 2 and 60 seconds: 500 becomes 2000, 5000 stays, 120000 becomes
    // 60000.
    const auto timeout = std::chrono::milliseconds(std::max(kDefaultTimeout, std::min<ViUInt32>(openTimeout, 60000)));
    std::unique_ptr<LanLink> link;
    ViStatus status = VI_ERROR_RSRC_NFOUND;
    if (name.socket) {
        status = SocketLink::Open(name, timeout, link);
    } else if (const Vxi11Entries* entries = vxi11.Entries()) {
        status = entries->open(name, timeout, link);
    } else {
        static std::once_flag reported;
        std::call_once(reported, [&] {
            std::fprintf(stderr, "libvisa: VXI-11 resources cannot be opened: %s\n", vxi11.Error().c_str());
        });
    }
    // `out` is touched only on success; after a failure the caller still has what it held before.
    if (status == VI_SUCCESS)
        out = std::move(link);
    return status;
}

std::vector<std::string> ListedResources(const std::vector<std::string>& fromBench)
{
    return ListedResources(fromBench, false, nullptr);
}

std::vector<std::string> ListedResources(const std::vector<std::string>& fromBench, bool searchesLan,
                                         Vxi11Loader* vxi11, std::vector<std::string>* report)
{
    std::vector<std::string> out;
    std::set<std::string> seen;
    // The set only answers whether a name is new; the vector keeps the order of arrival, which the
    // set would lose.
    const auto add = [&](const std::string& name) {
        if (seen.insert(name).second)
            out.push_back(name);
    };
    for (const std::string& name : fromBench)
        add(name);
    DiscoverySettings discovery;
    // The last step on each way out, with or without a file. The environment is applied here,
    // after the file's lines, to the same settings.
    const auto discoverAndAdd = [&] {
        static std::once_flag badEnvironment;
        if (const auto why = ApplyDiscoveryEnvironment(std::getenv("VISA_LAN_DISCOVERY"), discovery);
            why && !why->empty())
            std::call_once(badEnvironment, [&] { std::fprintf(stderr, "libvisa: %s\n", why->c_str()); });
        if (!searchesLan || !discovery.enabled)
            return out;
        // Both within the same window, side by side.
        auto mdns =
            discovery.mdns ? std::async(std::launch::async, BrowseMdns, discovery.window) : std::future<MdnsResult>();
        std::vector<std::string> lines;
        if (const Vxi11Entries* entries = vxi11 ? vxi11->Entries() : nullptr) {
            const DiscoveryResult result = entries->discover(discovery);
            for (const std::string& name : DiscoveredResources(discovery, result.hosts))
                add(name);
            lines = DescribeDiscovery(discovery, result);
        } else {
            lines.push_back("VXI-11 discovery did not run: " +
                            (vxi11 ? vxi11->Error() : std::string("no VXI-11 module")));
        }
        // The future is valid only if mDNS was started. get() waits for that thread, so the two
        // searches together take about as long as the slower one.
        if (mdns.valid()) {
            const MdnsResult found = mdns.get();
            for (const MdnsFound& f : found.found)
                add(f.resource);
            for (std::string& line : DescribeMdns(found))
                lines.push_back(std::move(line));
        }
        if (report)
            *report = std::move(lines);
        return out;
    };
    const char* path = std::getenv("VISA_LAN_RESOURCES");
    if (!path || !*path)
        return discoverAndAdd();
    std::ifstream file(path);
    // Shared by the unreadable file and both kinds of bad line: only the first of these complaints
    // is printed, though each bad line is skipped.
    static std::once_flag reported;
    if (!file) {
        std::call_once(reported,
                       [path] { std::fprintf(stderr, "libvisa: cannot read the LAN resource file %s\n", path); });
        return discoverAndAdd();
    }
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
        const std::string text = Trim(line.substr(0, line.find('#')));
        if (text.empty())
            continue;
        // Three outcomes: no value means this is not a discovery line and it is tried as a
        // resource name; an empty text means it was accepted; other text is the complaint.
        if (const auto why = ApplyDiscoveryLine(text, discovery)) {
            if (!why->empty())
                std::call_once(reported, [&] {
                    std::fprintf(stderr, "libvisa: LAN resource file %s, line %d: %s\n", path, number, why->c_str());
                });
        } else if (const auto name = ParseLanResourceName(text)) {
            add(name->Canonical());
        } else {
            std::call_once(reported, [&] {
                std::fprintf(stderr, "libvisa: LAN resource file %s, line %d: '%s' is no TCPIP INSTR or SOCKET name\n",
                             path, number, text.c_str());
            });
        }
    }
    return discoverAndAdd();
}

}  // namespace visasim::lan
