/*
 * Fills and reads fixed-size label fields that stay NUL-terminated when written here.
 */
#include "model/ChannelLabels.h"

#include <cstdio>
#include <cstring>

void SetDefaultLabels(ChannelLabelTable& labels)
{
    for (std::size_t n = 0; n < labels.size(); ++n) {
        ChannelLabels& ch = labels[n];
        std::memset(&ch, 0, sizeof ch);
        // Channel 63 gives "Com  63", exactly 7 characters and the NUL.
        std::snprintf(ch.com, sizeof ch.com, "Com  %d", static_cast<int>(n));
        std::snprintf(ch.nc, sizeof ch.nc, "NC");
        std::snprintf(ch.no, sizeof ch.no, "NO");
    }
}

std::string_view LabelText(const char (&field)[kLabelSize])
{
    // The search is bounded, so a field without a NUL yields all 8 bytes.
    const void* nul = std::memchr(field, '\0', kLabelSize);
    const std::size_t length = nul ? std::size_t(static_cast<const char*>(nul) - field) : kLabelSize;
    return {field, length};
}
