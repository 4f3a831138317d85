/*
 * Turns an *IDN? answer into DNS-SD entries and keeps them registered with the avahi daemon while
 * an Advertiser lives. Start sets up the event loop and the client, avahi reports the client's
 * state to ClientChanged, and Publish registers the stored services once the client runs. State is
 * reached from avahi's thread too, so it is filled before the client exists and torn down after
 * that thread has stopped.
 */
#include "Advertiser.h"

#include <avahi-client/client.h>
#include <avahi-client/publish.h>
#include <avahi-common/error.h>
#include <avahi-common/thread-watch.h>
#include <sstream>

namespace benchserver {

struct Advertiser::State {
    AvahiThreadedPoll* poll = nullptr;
    AvahiClient* client = nullptr;
    AvahiEntryGroup* group = nullptr;
    std::vector<Advertised> services;
};

namespace {

// Takes the client as a parameter because avahi may call back from inside avahi_client_new, before
// Start has stored state.client.
void Publish(AvahiClient* client, Advertiser::State& state)
{
    if (!state.group)
        state.group = avahi_entry_group_new(client, nullptr, nullptr);
    // A group that already has entries is left alone, so a repeated RUNNING state adds nothing
    // twice.
    if (!state.group || !avahi_entry_group_is_empty(state.group))
        return;
    for (const Advertised& s : state.services) {
        AvahiStringList* txt = nullptr;
        // Each add returns the list's new head; nullptr is the empty list.
        for (const std::string& t : s.txt)
            txt = avahi_string_list_add(txt, t.c_str());
        avahi_entry_group_add_service_strlst(state.group, AVAHI_IF_UNSPEC, AVAHI_PROTO_INET, AvahiPublishFlags(0),
                                             s.name.c_str(), s.type.c_str(), nullptr, nullptr, s.port, txt);
        avahi_string_list_free(txt);
    }
    avahi_entry_group_commit(state.group);
}

void ClientChanged(AvahiClient* client, AvahiClientState state, void* data)
{
    if (state == AVAHI_CLIENT_S_RUNNING)
        Publish(client, *static_cast<Advertiser::State*>(data));
}

}  // namespace

std::vector<Advertised> ServicesOf(const std::string& idn, unsigned short corePort,
                                   const std::vector<std::pair<std::string, unsigned short>>& sockets)
{
    std::vector<std::string> fields;
    std::stringstream in(idn);
    for (std::string field; std::getline(in, field, ',');)
        fields.push_back(field);
    // Pads a short answer and drops surplus fields, so the indexes below exist: "ACME,X1,42" gives
    // an empty firmware and the base name "ACME X1 bench".
    fields.resize(4);
    const std::vector<std::string> txt{"txtvers=1", "Manufacturer=" + fields[0], "Model=" + fields[1],
                                       "SerialNumber=" + fields[2], "FirmwareVersion=" + fields[3]};
    const std::string base = fields[0] + " " + fields[1] + " bench";
    std::vector<Advertised> out{{base, "_vxi-11._tcp", corePort, txt}, {base, "_lxi._tcp", corePort, txt}};
    // Sockets share one service type, so the resource in the name tells them apart.
    for (const auto& [resource, port] : sockets)
        out.push_back({base + " " + resource, "_scpi-raw._tcp", port, txt});
    return out;
}

Advertiser::Advertiser(std::unique_ptr<State> state) : m_state(std::move(state)) {}

Advertiser::~Advertiser()
{
    // The thread must end first, since its callbacks use the client and the state.
    avahi_threaded_poll_stop(m_state->poll);
    avahi_client_free(m_state->client);  // frees the group too
    avahi_threaded_poll_free(m_state->poll);
}

std::unique_ptr<Advertiser> Advertiser::Start(std::vector<Advertised> services, std::string& error)
{
    auto state = std::make_unique<State>();
    state->services = std::move(services);
    state->poll = avahi_threaded_poll_new();
    if (!state->poll) {
        error = "avahi's event loop cannot be made";
        return nullptr;
    }
    int code = 0;
    // The callback keeps the raw State pointer; moving the unique_ptr later leaves that address
    // unchanged.
    state->client =
        avahi_client_new(avahi_threaded_poll_get(state->poll), AvahiClientFlags(0), ClientChanged, state.get(), &code);
    if (!state->client) {
        error = std::string("the avahi daemon cannot be reached: ") + avahi_strerror(code);
        avahi_threaded_poll_free(state->poll);
        return nullptr;
    }
    if (avahi_threaded_poll_start(state->poll) < 0) {
        error = "avahi's event loop does not start";
        avahi_client_free(state->client);
        avahi_threaded_poll_free(state->poll);
        return nullptr;
    }
    return std::unique_ptr<Advertiser>(new Advertiser(std::move(state)));
}

}  // namespace benchserver
