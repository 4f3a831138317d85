#pragma once
// The channel numbering and the texts that name channels, in one place.
#include <array>
#include <cstdint>
#include <string>

#include "model/Channels.h"

// Card number x 100 + channel index (bank x 8 + position).
constexpr std::int32_t ChannelNumber(std::int16_t card, int channelIndex)
{
    return std::int32_t(card) * 100 + channelIndex;
}

// The whole card as a channel list: "%d(00:%d)" from the card and 63.
std::string WholeCardList(std::int16_t card);

// The closed-channel flags text: 64 flags, '1' closed, one separator
// between neighbours. Replies shorter than 127 characters are incomplete
// and give false; any flag other than '1' means open.
bool ParseClosedFlags(const std::string& reply, RelayStates& states);
