#include "sim/RelayCard.h"

namespace visasim {

void RelayCard::Set(int index, bool closed)
{
    const std::uint64_t bit = std::uint64_t{1} << index;
    SetStates(closed ? (m_states | bit) : (m_states & ~bit));
}

void RelayCard::SetStates(std::uint64_t states)
{
    states = (states & ~m_stuck) | (m_states & m_stuck);
    const std::uint64_t changed = states ^ m_states;
    for (int i = 0; i < kRelays; ++i)
        if ((changed >> i) & 1u)
            ++m_cycles[static_cast<std::size_t>(i)];
    m_states = states;
}

}  // namespace visasim
