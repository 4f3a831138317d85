// What a bench file describes: the resources in the order viFindRsrc
// reports them, their identities and their faults.
#pragma once

#include "names/ResourceName.h"
#include "sim/HeapOptional.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace visasim {

enum class DeviceKind { R7316, Switchbox, Instrument, VxiDevice, Echo };

inline constexpr const char* kR7316Idn = "CORVANTA,R7316A,0,A.08.00";

struct QueuedError {
    int code = 0;
    std::string message;
    bool operator==(const QueuedError&) const = default;
};

struct ErrorOn {
    std::string prefix;
    QueuedError error;
};

// Module channel numbers (card number x 100 + index 0-63) named by a key,
// and the key's line for the message when one names no card.
struct ChannelSet {
    std::vector<int> channels;
    int line = 0;
};

// Every fault is one line of the bench file; FaultInjector (sim/FaultInjector.h)
// applies them all.
struct Faults {
    bool failOpen = false;
    unsigned long timeoutRead = 0;   // 0: none
    unsigned long timeoutWrite = 0;  // 0: none
    HeapOptional<std::string> timeoutOn;
    std::vector<QueuedError> errors;
    HeapOptional<ErrorOn> errorOn;
    HeapOptional<std::string> garble;  // "*": every reply
    bool none = false;
    bool neverNone = false;
    bool noTerm = false;
    std::size_t replyPad = 0;
    std::vector<std::uint32_t> attrFail;
    std::optional<std::int32_t> macroStatus;
    ChannelSet stuck;  // relays that take every command without error and never move
};

// One card in a switchbox: a simulated R7316, or another card type that
// only answers SYST:CTYP? with its identification.
struct SlotCard {
    bool r7316 = false;
    std::string idn;
};

struct BenchResource {
    ResourceName name;
    DeviceKind kind = DeviceKind::R7316;
    int slot = -1;  // -1: VI_ATTR_SLOT not supported
    int la = 0;
    std::uint16_t manfId = 0xFFF;
    std::uint16_t modelCode = 0x228;
    int cardNumber = 1;
    std::string idn;
    std::uint32_t macroEn = 0;
    std::map<int, SlotCard> cards;  // switchbox only
    ChannelSet closed;              // r7316 only: relays closed at start
    Faults faults;
};

struct Bench {
    double tmoScale = 1.0;
    std::vector<BenchResource> resources;
    std::vector<std::string> lan;  // LAN resource names viFindRsrc lists as well
};

}  // namespace visasim
