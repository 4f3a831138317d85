#pragma once
// Settles which card of a switchbox or mainframe the panel works on, and
// stores it as the connection's card number.
#include <optional>
#include <string>

#include "framework/UserInterface.h"
#include "instr/CInstr.h"
#include "instr/ConnectionInfo.h"

void ChooseCard(CInstr& instr, ConnectionInfo& conn, fw::UserInterface& ui);

// The dialog entry of a card ("Card 5  "), and the card number read back
// from a chosen entry (one or two digits after "Card ").
std::string CardEntryText(int card);
std::optional<int> CardFromEntry(const std::string& entry);
