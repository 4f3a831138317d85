#pragma once
// Relay setups: the closed relays of a card in a text file in the label
// file's style, one section per card address.
//
//     // saved 2026-12-31 14:05 from GPIB-VXI0::72::INSTR
//     [GPIB-VXI0::72]
//     CLOSED[0,3,12]
//
// Unlike the label file the reader is strict: a line it cannot read refuses
// the whole file, with its line number, so a restore never acts on half a
// setup.
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/Interlocks.h"

struct SetupSection {
    std::string name;         // without blanks; empty for lines before any header (every card)
    std::optional<int> card;  // CARD[n]: which card of a switchbox at that address
    ChannelSet closed;        // every relay not listed is open
    int line = 0;             // of the header
    friend bool operator==(const SetupSection&, const SetupSection&) = default;
};

struct Setup {
    std::vector<SetupSection> sections;
};

struct SetupRead {
    Setup setup;
    int errorLine = 0;  // 1-based; 0 with an error: the file as a whole
    std::string error;  // empty when the file was read
    bool Ok() const { return error.empty(); }
    // "rack.setup, line 4: ..." or "rack.setup: ..."
    std::string Message(const std::string& fileName) const;
};

SetupRead ParseSetup(std::string_view text);
// Reads a regular file of at most 1 MiB; anything else is an error.
SetupRead ReadSetupFile(const std::string& fileName);

// The section name for an address: blanks removed and a trailing "::INSTR"
// dropped, as label-file sections are usually written.
std::string SetupSectionName(const std::string& address);

// The section that applies to the card at `address` (card number `card`):
// its name is the address, or the start of it up to a "::"; an empty name
// applies to every card. A section with a CARD line applies only to that
// card. Null when none applies.
const SetupSection* FindSetupSection(const Setup& setup, const std::string& address, int card);

// The text of a setup with one section. `card` is written as a CARD line
// when given (cards of a switchbox share its address).
std::string FormatSetup(const std::string& address, std::optional<int> card, const ChannelSet& closed,
                        const std::string& savedAt);

// "2026-12-31 14:05", local time, for the first line of a setup.
std::string SetupTimeStamp(std::time_t when);
