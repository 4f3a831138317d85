#include "ui/RelaySpeech.h"

namespace {

// The labels every channel has before the label file: "Com  n", "NC", "NO".
bool IsDefaultCommon(std::int32_t channel, std::string_view com)
{
    return com == "Com  " + std::to_string(channel % 100);
}

}  // namespace

std::string RelayAccessibleName(std::int32_t channel, std::string_view com)
{
    std::string name = "Relay " + std::to_string(channel);
    if (!com.empty() && !IsDefaultCommon(channel, com))
        name.append(", ").append(com);
    return name;
}

std::string RelayAccessibleState(std::int32_t state, std::string_view nc, std::string_view no)
{
    const bool closed = state != 0;
    std::string text = closed ? "normally open contact connected" : "normally closed contact connected";
    const std::string_view label = closed ? no : nc;
    if (!label.empty() && label != (closed ? "NO" : "NC"))
        text.append(" (").append(label).append(")");
    return text;
}
