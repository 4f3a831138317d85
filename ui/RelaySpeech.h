#pragma once
// What a screen reader says of a relay: its name (the channel number
// always, the common label when the label file gave one) and its state
// (the contact the arm is on, with that contact's label when given).
#include <cstdint>
#include <string>
#include <string_view>

// "Relay 103" or "Relay 103, Pump".
std::string RelayAccessibleName(std::int32_t channel, std::string_view com);
// "normally closed contact connected" for state 0, "normally open contact
// connected" otherwise; "normally open contact connected (On)" with a label.
std::string RelayAccessibleState(std::int32_t state, std::string_view nc, std::string_view no);
