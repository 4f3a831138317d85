#pragma once
// The card's channels: 64 relays in 8 banks of 8. The one place for these
// numbers; module channel numbers (card x 100 + index) live with the module.
#include <array>
#include <cstdint>

inline constexpr int kChannelCount = 64;
inline constexpr int kBankCount = 8;
inline constexpr int kBankSize = 8;

// Channel index 0-63 of a position 0-7 in a bank 0-7.
constexpr int ChannelIndex(int bank, int position)
{
    return bank * kBankSize + position;
}

// One state per relay by channel index: 0 open, 1 closed; where states
// travel from the card to the model, a negative entry means "not known".
using RelayStates = std::array<std::int32_t, kChannelCount>;
