#pragma once
// The module channel number of a relay shown on a bank. Kept apart so the
// numbering rule of the module is used, not restated.
#include <cstdint>

std::int32_t RelayChannelNumber(std::int16_t card, int bank, int position);
