/*
 * Turns channel lists into relay bit masks and passes relay changes through one place, where stuck
 * relays are held and cycles counted.
 */
#include "sim/RelayCard.h"

namespace visasim {

std::uint64_t RelayCard::Bits(const std::vector<int>& channels, int cardNumber)
{
    std::uint64_t bits = 0;
    for (const int channel : channels)
        if (channel / 100 == cardNumber && channel % 100 < kRelays)
            bits |= std::uint64_t{1} << (channel % 100);
    return bits;
}

void RelayCard::Set(int index, bool closed)
{
    const std::uint64_t bit = std::uint64_t{1} << index;
    SetStates(closed ? (m_states | bit) : (m_states & ~bit));
}

void RelayCard::SetStates(std::uint64_t states)
{
    // A stuck relay's bit is taken from the present state, so it drops out of the difference below
    // and counts no cycle.
    states = (states & ~m_stuck) | (m_states & m_stuck);
    const std::uint64_t changed = states ^ m_states;
    for (int i = 0; i < kRelays; ++i)
        if ((changed >> i) & 1u)
            ++m_cycles[static_cast<std::size_t>(i)];
    m_states = states;
}

}  // namespace visasim
