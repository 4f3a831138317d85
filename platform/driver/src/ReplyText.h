#pragma once
// The card's replies as texts: pure functions, so every rule is testable
// without a card.
#include <cstdint>
#include <string>
#include <string_view>

namespace cvr7316 {

// The text without blanks, tabs and line ends at either end.
std::string_view Trim(std::string_view text);

// The reply without its final line feed (and a carriage return before it).
std::string_view StripTerminator(std::string_view reply);

// Writes text into a caller's buffer of `size` characters: cut to size - 1,
// always NUL-terminated.
void CopyBounded(std::string_view text, char* out, std::size_t size);

// A whole reply as one integer ("+0", "-1", " 4 "); false for anything else.
bool ParseInteger(std::string_view reply, std::int32_t& value);

// A SYST:ERR? reply, `-221,"Settings conflict"`: the code and the message
// without its quotes (a doubled quote inside stands for one). A message
// with no quotes is taken as it stands.
bool ParseErrorReply(std::string_view reply, std::int32_t& code, std::string& message);

}  // namespace cvr7316
