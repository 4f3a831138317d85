// Text from a file or a peer made safe for a message on a terminal: a
// byte outside printable ASCII is shown as \xNN, so a crafted bench file or
// client cannot put terminal escapes on standard error.
#pragma once

#include <string>
#include <string_view>

namespace visasim {

std::string PrintableText(std::string_view text);

}  // namespace visasim
