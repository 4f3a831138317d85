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
// connected" otherwise; with labels of their own, both contacts are named:
// "normally open contact connected (On), normally closed contact (Off) not
// connected".
std::string RelayAccessibleState(std::int32_t state, std::string_view nc, std::string_view no);
// The whole description: the state, or for a relay whose state is
// unknown the reason (`look`, its tooltip); a mismatch's tooltip after the
// state; and on a panel that is not live, that it is not.
std::string RelayAccessibleDescription(std::int32_t state, std::string_view nc, std::string_view no,
                                       std::string_view look, bool unknown, bool live);
// What the bank bar shows, in the relays' own numbering: "relays 108 to 115".
std::string BankAccessibleDescription(std::int32_t firstChannel, std::int32_t lastChannel);
// The main window's description: "Card 1 in GPIB-VXI0::72, live", or
// "No card, not live".
std::string PanelAccessibleDescription(std::int32_t card, std::string_view resource, bool live);
