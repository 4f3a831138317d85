// One simulated R7316: 64 relays, how often each has switched, and how many
// resets the card received.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace visasim {

class RelayCard {
public:
    static constexpr int kRelays = 64;

    // closed: the relays closed at start (no cycle counted); stuck: relays
    // that keep whatever state they have, whatever they are told.
    explicit RelayCard(int cardNumber, std::uint64_t closed = 0, std::uint64_t stuck = 0)
        : m_cardNumber(cardNumber), m_states(closed), m_stuck(stuck)
    {
    }

    // The relays of card `cardNumber` among module channel numbers (card
    // number x 100 + index), as bits by index.
    static std::uint64_t Bits(const std::vector<int>& channels, int cardNumber);

    int CardNumber() const { return m_cardNumber; }
    bool IsClosed(int index) const { return (m_states >> index) & 1u; }
    std::uint64_t States() const { return m_states; }
    std::uint32_t Cycles(int index) const { return m_cycles[static_cast<std::size_t>(index)]; }
    std::uint32_t Resets() const { return m_resets; }

    void Set(int index, bool closed);
    // Every relay that is not stuck takes the state of its bit; a relay that
    // changes counts a cycle.
    void SetStates(std::uint64_t states);
    // A reset, by command or by register: every relay opens.
    void Reset()
    {
        ++m_resets;
        SetStates(0);
    }

private:
    int m_cardNumber;
    std::uint64_t m_states = 0;
    std::uint64_t m_stuck = 0;
    std::array<std::uint32_t, kRelays> m_cycles{};
    std::uint32_t m_resets = 0;
};

}  // namespace visasim
