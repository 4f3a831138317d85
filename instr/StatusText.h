#pragma once
// The one place a VISA or driver status becomes text: its name, its meaning
// in a few plain words, and both together for diagnostics.
#include <string>

#include "visa/visatype.h"

// "VI_ERROR_TMO"; empty for a status the program does not know.
std::string StatusName(ViStatus status);
// What the status means, lower case, for the middle of a sentence:
// "resource not found". An unknown status is "unknown status 0x...".
std::string StatusWords(ViStatus status);
// The same with a capital, for a line of its own (a message box's detail).
std::string StatusSentence(ViStatus status);
// The eight hexadecimal digits: "0xBFFF0011".
std::string StatusHex(ViStatus status);
// Name, code and words: "VI_ERROR_RSRC_NFOUND (0xBFFF0011, resource not found)".
std::string StatusDescription(ViStatus status);
