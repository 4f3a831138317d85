// SCPI channel lists of the card: "(@105)", "(@1(00:63))", "(@101:108)" and
// comma-separated lists of those. Channel numbers are card number x 100 +
// channel index 0-63.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace visasim {

struct Channel {
    int card = 0;
    int index = 0;
    bool operator==(const Channel&) const = default;
};

// In the order written; nullopt when the text is no channel list or names a
// channel index above 63.
std::optional<std::vector<Channel>> ParseChannelList(std::string_view text);

}  // namespace visasim
