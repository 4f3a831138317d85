// One VISA session: a resource manager, an instrument or a find list.
// The session table hands out shared pointers, so a session being closed by
// one thread stays valid for a call already running in another.
#pragma once

#include "SimDevice.h"
#include "visa/visa.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace visasim {

namespace lan {
class LanLink;
}

enum class SessionKind { ResourceManager, Instrument, FindList };

// The one A16 window a session may map; peek and poke take addresses of
// [base, base + size), standing for offsets [offset, offset + size).
struct MappedWindow {
    ViBusAddress base = 0;
    ViBusAddress offset = 0;
    ViBusSize size = 0;
};

struct Session {
    Session(SessionKind k, ViSession i, ViSession o) : kind(k), id(i), owner(o) {}

    const SessionKind kind;
    const ViSession id;
    const ViSession owner;  // the resource manager of an instrument or find list

    std::mutex mutex;  // guards everything below
    ViAttrState userData = 0;

    // Instrument sessions
    std::shared_ptr<SimDevice> device;
    std::shared_ptr<lan::LanLink> lan;  // a LAN resource: its link, and no device
    ViUInt32 timeout = 2000;
    ViUInt8 termChar = 0x0A;
    bool termCharEnabled = false;
    bool sendEnd = true;
    bool suppressEnd = false;
    bool serviceRequestEnabled = false;
    std::string pending;  // reply bytes not read yet
    std::optional<MappedWindow> window;

    // Find lists
    std::vector<std::string> found;
    std::size_t next = 0;
};

}  // namespace visasim
