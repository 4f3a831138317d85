/*
 * Builds the whole-card channel list and decodes a closed-flags reply.
 */
#include "instr/ChannelText.h"

#include <cstdio>

std::string WholeCardList(std::int16_t card)
{
    char text[32];
    std::snprintf(text, sizeof text, "%d(00:%d)", int(card), kChannelCount - 1);
    return text;
}

bool ParseClosedFlags(const std::string& reply, RelayStates& states)
{
    if (reply.size() < 2 * kChannelCount - 1)
        return false;
    // Separators are skipped: channel 5 is read from reply[10], channel 63 from reply[126].
    for (int n = 0; n < kChannelCount; ++n)
        states[n] = reply[std::size_t(2 * n)] == '1' ? 1 : 0;
    return true;
}
