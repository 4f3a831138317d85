#pragma once
// What a restore would change: the relays whose state differs from the
// setup, and the words shown before the user confirms.
#include <cstdint>
#include <string>
#include <vector>

#include "model/Channels.h"
#include "model/Interlocks.h"

struct RelayChange {
    int index = 0;           // channel index 0-63
    std::int32_t from = -1;  // 0 open, 1 closed, -1 not known
    std::int32_t to = 0;
    friend bool operator==(const RelayChange&, const RelayChange&) = default;
};

// Every relay whose state `now` (negative: not known) is not its state in
// the setup `closed`; a relay not known is switched, so that it is known to
// be as saved. Opens come first, then closes, so a group of interlocked
// relays never has two closed on the way.
std::vector<RelayChange> SetupChanges(const RelayStates& now, const ChannelSet& closed);

// "103 Pump: open → closed", one line a change.
std::string DescribeChanges(const std::vector<RelayChange>& changes, int cardNumber, const ChannelLabelTable& labels);

// The relays a read-back `card` shows not as the setup has them (a
// negative entry counts as not as saved).
int CountNotAsSaved(const RelayStates& card, const ChannelSet& closed);
