// Publishes the server's instruments by mDNS/DNS-SD through the avahi
// daemon (--advertise): `_vxi-11._tcp` and `_lxi._tcp` on the VXI-11 core
// port, `_scpi-raw._tcp` per socket port, the bench's identity in the TXT
// records as LXI devices put it.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace benchserver {

struct Advertised {
    std::string name;  // the service name
    std::string type;  // _vxi-11._tcp ...
    unsigned short port = 0;
    std::vector<std::string> txt;  // key=value
};

// The services of a server: the first instrument's identity (*IDN? fields:
// maker, model, serial, firmware) goes into each one's TXT records.
std::vector<Advertised> ServicesOf(const std::string& idn, unsigned short corePort,
                                   const std::vector<std::pair<std::string, unsigned short>>& sockets);

class Advertiser {
public:
    // Starts publishing; `error` says why not (no daemon...), and the
    // server serves on without it.
    static std::unique_ptr<Advertiser> Start(std::vector<Advertised> services, std::string& error);
    ~Advertiser();
    struct State;

private:
    explicit Advertiser(std::unique_ptr<State> state);
    std::unique_ptr<State> m_state;
};

}  // namespace benchserver
