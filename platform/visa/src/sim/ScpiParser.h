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
    std::string data;       // the arguments exactly as sent (after one blank), for block data
};

// IEEE 488.2 definite-length block data "#<n><length><bytes>": when one
// starts at `pos`, the position just after it; else `pos`. A block's bytes
// may hold ';', '"' and line feeds, so every splitter steps over them.
std::size_t SkipBlock(std::string_view text, std::size_t pos);

// Commands are separated by ';' outside quotes and parentheses; a final
// line feed (or CR LF) ends the message and is dropped.
std::vector<ScpiCommand> SplitMessage(std::string_view message);

// The program messages of a transfer, each with the line feed that ends
// it; the last one lacks it when the transfer ended without one.
std::vector<std::string_view> SplitProgramMessages(std::string_view text);

// `pattern` is written with each mnemonic's short form in upper case and the
// rest of its long form in lower case, e.g. "ROUTe:CLOSe?" or "*IDN?".
bool HeaderMatches(std::string_view header, std::string_view pattern);

}  // namespace visasim
