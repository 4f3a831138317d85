#pragma once
// The one line that tells where the card is, from the module's connection
// information. Module calls may raise fw::CUserException.
#include <string>

#include "instr/CInstr.h"

std::string AddressLine(CInstr& instr);
