#pragma once
// What one run of cvs7316-ctl did, command by command, and its two ways
// out: lines of text as each command ends, or one JSON document at the end.
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "ctl/CtlOptions.h"
#include "model/ChannelLabels.h"
#include "model/RelayCheck.h"

// Exit statuses.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;  // a command failed, or a relay is not as commanded
inline constexpr int kExitUsage = 2;   // bad usage, or no card

struct RelayReport {
    int channel = 0;  // module channel number, card x 100 + index
    std::string label;
    std::int32_t state = 0;
    RelayLook look = RelayLook::Normal;
    std::int32_t commanded = -1;  // for a mismatch: what was commanded
};

struct CommandReport {
    CtlCommand command;
    bool ran = false;  // false: not run, after an earlier failure
    bool ok = true;
    std::vector<std::string> errors;  // every message told while it ran, and why it failed
    std::vector<RelayReport> relays;
    std::string summary;  // restore: "2 switched, 0 not as saved"; selftest: the card's text
};

struct ListEntry {
    int card = 0;  // the --card that picks it
    std::string resource;
    std::optional<int> cardNumber;  // known once the resource was opened
};

struct RunReport {
    std::string resource;  // the card's address; empty before one was opened
    int cardNumber = 1;
    std::vector<ListEntry> list;  // the `list` command, or the choice refused
    std::vector<CommandReport> commands;
    std::vector<std::string> errors;  // of the run itself: usage, no card
    int exitStatus = kExitOk;
};

// "103 Pump closed", "103 Pump open (commanded closed)", "103 Pump unknown".
std::string RelayLine(const RelayReport& relay);
// "1 GPIB-VXI0::72::INSTR card 1".
std::string ListLine(const ListEntry& entry);
// The text lines of one command's result (none for reset and save).
void WriteCommandText(std::ostream& out, const CommandReport& command);
// The whole run as one JSON object.
void WriteJson(std::ostream& out, const RunReport& run);
// A text as a JSON string, quotes included.
std::string JsonString(const std::string& text);
