#pragma once
// The three terminal labels of one relay channel: at most 7 characters each,
// byte 7 always NUL.
#include <array>
#include <cstddef>
#include <string_view>

#include "model/Channels.h"

inline constexpr std::size_t kLabelSize = 8;  // 7 characters and the NUL

struct ChannelLabels {
    char nc[kLabelSize];   // normally-closed terminal
    char no[kLabelSize];   // normally-open terminal
    char com[kLabelSize];  // common terminal
};

using ChannelLabelTable = std::array<ChannelLabels, kChannelCount>;

// Every channel n gets "Com  n" (two blanks), "NC" and "NO".
void SetDefaultLabels(ChannelLabelTable& labels);

// The text of a label field, up to its NUL (or its 8 bytes, whichever ends first).
std::string_view LabelText(const char (&field)[kLabelSize]);
