#pragma once
// The channels a command names: numbers 0-63 or the card's own form
// (card x 100 + index: 100-163 on card 1), ranges of either ("0-7",
// "100-107"), and common labels from the label file ("Pump"). A word of
// digits is always a number, never a label.
#include <string>
#include <vector>

#include "model/ChannelLabels.h"

struct ChannelPick {
    std::vector<int> indexes;  // channel indexes 0-63, in the order named, each once
    std::string error;         // empty when every word named channels
};

ChannelPick PickChannels(const std::vector<std::string>& words, int cardNumber, const ChannelLabelTable& labels);
