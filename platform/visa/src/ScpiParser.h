// Splitting one SCPI message into its commands, and matching a command
// header against the short and long forms of a mnemonic path.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace visasim {

struct ScpiCommand {
    std::string header;     // upper case, leading ':' removed, with its '?'
    std::string arguments;  // as written, blanks trimmed
    std::string text;       // the whole command, blanks trimmed
};

// Commands are separated by ';' outside quotes and parentheses; a final
// line feed (or CR LF) ends the message and is dropped.
std::vector<ScpiCommand> SplitMessage(std::string_view message);

// `pattern` is written with each mnemonic's short form in upper case and the
// rest of its long form in lower case, e.g. "ROUTe:CLOSe?" or "*IDN?".
bool HeaderMatches(std::string_view header, std::string_view pattern);

}  // namespace visasim
