/*
 * Turns bank and position into an index, then into the card's channel number.
 */
#include "ui/RelayChannel.h"

#include "instr/ChannelText.h"

std::int32_t RelayChannelNumber(std::int16_t card, int bank, int position)
{
    return ChannelNumber(card, ChannelIndex(bank, position));
}
