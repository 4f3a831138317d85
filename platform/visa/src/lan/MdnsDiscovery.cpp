/*
 * Browses the local network for instrument services through avahi, within a time window, and turns
 * each one resolved into a resource name. One thread does it all: BrowseMdns turns avahi's poll
 * loop, which calls Browsed for a service seen and Resolved once its address is known or the
 * lookup failed. The callbacks share one Browse struct, so it needs no lock, but it has to outlive
 * the client. An avahi function is called only after Bound() has found them all.
 */
#include "lan/MdnsDiscovery.h"

#include "names/LanResourceName.h"

#include <algorithm>
#include <avahi-client/client.h>
#include <avahi-client/lookup.h>
#include <avahi-common/address.h>
#include <avahi-common/simple-watch.h>
#include <dlfcn.h>
#include <map>
#include <memory>

namespace visasim::lan {
namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kTypes[] = {"_vxi-11._tcp", "_lxi._tcp", "_scpi-raw._tcp"};
// A service seen while 64 lookups run is dropped, not queued, so a flood of announcements cannot
// pile up resolvers.
constexpr std::size_t kMaxResolving = 64;  // resolvers alive at once
constexpr std::size_t kMaxFound = 256;

// A shared library opened for the call, closed after it.
struct Dl {
    void* handle = nullptr;
    explicit Dl(const char* name) : handle(::dlopen(name, RTLD_NOW | RTLD_LOCAL)) {}
    ~Dl()
    {
        if (handle)
            ::dlclose(handle);
    }
    // F is deduced from the pointer being filled, so the cast takes avahi's own declared
    // signature. A library that did not open gives false here, which spares the callers a check of
    // the handle.
    template <typename F>
    bool Bind(F& out, const char* name) const
    {
        out = handle ? reinterpret_cast<F>(::dlsym(handle, name)) : nullptr;
        return out != nullptr;
    }
};

// The avahi calls the browse makes, bound by name.
struct Avahi {
    // Members are destroyed in reverse order, so the client library is closed before the common
    // one. The whole struct has to outlive whatever the bound functions made.
    Dl common{"libavahi-common.so.3"};
    Dl client{"libavahi-client.so.3"};
    decltype(&avahi_simple_poll_new) pollNew = nullptr;
    decltype(&avahi_simple_poll_get) pollGet = nullptr;
    decltype(&avahi_simple_poll_iterate) pollIterate = nullptr;
    decltype(&avahi_simple_poll_free) pollFree = nullptr;
    decltype(&avahi_address_snprint) addressText = nullptr;
    decltype(&avahi_client_new) clientNew = nullptr;
    decltype(&avahi_client_free) clientFree = nullptr;
    decltype(&avahi_service_browser_new) browserNew = nullptr;
    decltype(&avahi_service_browser_free) browserFree = nullptr;
    decltype(&avahi_service_resolver_new) resolverNew = nullptr;
    decltype(&avahi_service_resolver_free) resolverFree = nullptr;

    bool Bound()
    {
        return common.Bind(pollNew, "avahi_simple_poll_new") && common.Bind(pollGet, "avahi_simple_poll_get") &&
               common.Bind(pollIterate, "avahi_simple_poll_iterate") &&
               common.Bind(pollFree, "avahi_simple_poll_free") && common.Bind(addressText, "avahi_address_snprint") &&
               client.Bind(clientNew, "avahi_client_new") && client.Bind(clientFree, "avahi_client_free") &&
               client.Bind(browserNew, "avahi_service_browser_new") &&
               client.Bind(browserFree, "avahi_service_browser_free") &&
               client.Bind(resolverNew, "avahi_service_resolver_new") &&
               client.Bind(resolverFree, "avahi_service_resolver_free");
    }
};

// What the callbacks work on, reached through their `data` pointer. `resolving` counts the
// resolvers started and not yet freed by Resolved; the map keeps the names sorted and each once.
struct Browse {
    Avahi* avahi = nullptr;
    AvahiClient* client = nullptr;
    std::size_t resolving = 0;
    std::map<std::string, std::string> found;  // resource -> service
};

// Only the raw SCPI type makes a SOCKET name with the announced port. The other two make INSTR
// names without it, so one host announcing both `_vxi-11._tcp` and `_lxi._tcp` comes out as a
// single resource.
std::string Resource(const std::string& type, const std::string& address, std::uint16_t port)
{
    LanResourceName name;
    name.host = address;
    if (type == "_scpi-raw._tcp") {
        name.socket = true;
        name.port = port;
    }
    return name.Canonical();
}

void Resolved(AvahiServiceResolver* resolver, AvahiIfIndex, AvahiProtocol, AvahiResolverEvent event, const char* name,
              const char* type, const char*, const char*, const AvahiAddress* address, uint16_t port, AvahiStringList*,
              AvahiLookupResultFlags, void* data)
{
    auto& browse = *static_cast<Browse*>(data);
    // At 256 entries further services are ignored. A failed lookup skips this block too, but still
    // has to reach the release below.
    if (event == AVAHI_RESOLVER_FOUND && address && name && type && port != 0 && browse.found.size() < kMaxFound) {
        char text[AVAHI_ADDRESS_STR_MAX] = {};
        browse.avahi->addressText(text, sizeof text, address);
        // emplace leaves an existing entry alone: the service resolved first describes the
        // resource.
        browse.found.emplace(Resource(type, text, port), std::string("\"") + name + "\" (" + type + ")");
    }
    // One answer is enough, so the resolver goes after its first event, found or failed. Without
    // the decrement, 64 answers would block all later lookups.
    browse.avahi->resolverFree(resolver);
    --browse.resolving;
}

void Browsed(AvahiServiceBrowser*, AvahiIfIndex interface, AvahiProtocol protocol, AvahiBrowserEvent event,
             const char* name, const char* type, const char* domain, AvahiLookupResultFlags, void* data)
{
    auto& browse = *static_cast<Browse*>(data);
    // Removals and avahi's end-of-list events are ignored: a service that leaves during the window
    // stays listed, and the browse does not end early.
    if (event != AVAHI_BROWSER_NEW || browse.resolving >= kMaxResolving)
        return;
    // AVAHI_PROTO_INET asks for an IPv4 address whichever protocol the service was seen on. Only a
    // resolver that was really made is counted, since only that one calls Resolved.
    if (browse.avahi->resolverNew(browse.client, interface, protocol, name, type, domain, AVAHI_PROTO_INET,
                                  AvahiLookupFlags(0), Resolved, &browse))
        ++browse.resolving;
}

// State changes are not acted on; the browse ends by its window or by the poll loop.
void ClientState(AvahiClient*, AvahiClientState, void*) {}

}  // namespace

MdnsResult BrowseMdns(std::chrono::milliseconds window)
{
    // Taken before the libraries are loaded, so loading and connecting use up part of the window.
    const auto deadline = Clock::now() + window;
    MdnsResult result;
    Avahi avahi;
    if (!avahi.Bound()) {
        result.unavailable = "avahi's client library (libavahi-client.so.3) is not installed";
        return result;
    }
    // The order of the locals matters: the client is destroyed first, then `browse`, then this
    // loop, then the libraries whose code frees them.
    const std::unique_ptr<AvahiSimplePoll, decltype(avahi.pollFree)> poll(avahi.pollNew(), avahi.pollFree);
    if (!poll) {
        result.unavailable = "avahi's event loop cannot be made";
        return result;
    }
    int error = 0;
    Browse browse;
    browse.avahi = &avahi;
    // Without AVAHI_CLIENT_NO_FAIL it fails at once when no daemon runs.
    const std::unique_ptr<AvahiClient, decltype(avahi.clientFree)> client(
        avahi.clientNew(avahi.pollGet(poll.get()), AvahiClientFlags(0), ClientState, nullptr, &error),
        avahi.clientFree);
    if (!client) {
        result.unavailable = "the avahi daemon is not running";
        return result;
    }
    browse.client = client.get();
    std::vector<AvahiServiceBrowser*> browsers;
    // A browser that cannot be made is passed over, and the other types are still browsed.
    for (const char* type : kTypes)
        if (auto* b = avahi.browserNew(client.get(), AVAHI_IF_UNSPEC, AVAHI_PROTO_INET, type, nullptr,
                                       AvahiLookupFlags(0), Browsed, &browse))
            browsers.push_back(b);
    while (true) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        // A rest below 1 ms rounds to 0 and ends the loop. A negative value must not reach avahi,
        // which would take it as a wait without limit. A nonzero result means the loop has quit or
        // failed.
        if (left.count() <= 0 || avahi.pollIterate(poll.get(), static_cast<int>(left.count())) != 0)
            break;
    }
    for (AvahiServiceBrowser* b : browsers)
        avahi.browserFree(b);
    // Resolvers still running are freed with the client.
    for (auto& [resource, service] : browse.found)
        result.found.push_back({resource, service});
    return result;
}

}  // namespace visasim::lan

namespace visasim::lan {

std::vector<std::string> DescribeMdns(const MdnsResult& result)
{
    // The reason stands in place of the count, so a browse that never ran does not read as "found
    // 0 services".
    if (!result.unavailable.empty())
        return {"mDNS not browsed: " + result.unavailable};
    std::vector<std::string> out{"mDNS found " + std::to_string(result.found.size()) +
                                 (result.found.size() == 1 ? " service" : " services")};
    for (const MdnsFound& found : result.found)
        out.push_back(found.resource + ": mDNS service " + found.service);
    return out;
}

}  // namespace visasim::lan
