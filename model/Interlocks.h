#pragma once
// Interlock groups from the label file's EXCLUDE[a,b,...] lines: of the
// relays of one group at most one may be closed. The check is pure: it is
// given which relays may be closed now and answers which close it refuses.
#include <bitset>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "model/ChannelLabels.h"

using ChannelSet = std::bitset<kChannelCount>;  // by channel index 0-63

// The set of these channel indexes (each 0-63).
inline ChannelSet ChannelsOf(std::initializer_list<int> channels)
{
    ChannelSet set;
    for (int n : channels)
        set.set(std::size_t(n));
    return set;
}

struct InterlockGroup {
    ChannelSet channels;
    int line = 0;  // where the label file declares it
    friend bool operator==(const InterlockGroup&, const InterlockGroup&) = default;
};

using Interlocks = std::vector<InterlockGroup>;

// A close the interlocks refuse: `closing` would meet `closed` (channel
// indexes), which is closed already (or may be: its state is not known) or
// would be closed with it.
struct InterlockConflict {
    int closing = -1;
    int closed = -1;
    bool closedUnknown = false;  // `closed` is in doubt rather than closed
    friend bool operator==(const InterlockConflict&, const InterlockConflict&) = default;
};

// Closing `channel` while the relays in `closed` are closed and those in
// `unknown` may be: the first relay of a group with `channel` that is or may
// be closed, other than `channel` itself. A relay whose state is not known
// counts as closed, so an interlock never rests on a guess.
std::optional<InterlockConflict> CheckClose(const Interlocks& groups, const ChannelSet& closed,
                                            const ChannelSet& unknown, int channel);

// A whole card state (a setup): the first group with two relays closed in
// `closed`, as the higher channel meeting the lower one.
std::optional<InterlockConflict> CheckState(const Interlocks& groups, const ChannelSet& closed);

// The relays that share a group with `channel` (without it); empty when it
// is not interlocked.
ChannelSet InterlockPartners(const Interlocks& groups, int channel);

// "Interlocked with 102 Drain, 103 Vent", for the relay's tooltip; empty
// when it is in no group.
std::string InterlockTip(const Interlocks& groups, int index, int cardNumber, const ChannelLabelTable& labels);

// A relay's name in messages: its module channel number (card x 100 +
// index) and its common label, "103 Pump".
std::string RelayName(int cardNumber, int index, const ChannelLabelTable& labels);

// "Relay 103 Pump is not closed: it is interlocked with relay 105 Valve,
// which is closed."
std::string InterlockRefusal(const InterlockConflict& conflict, int cardNumber, const ChannelLabelTable& labels,
                             bool togetherInSetup = false);
