#include "ui/RelaySpeech.h"

namespace {

// The labels every channel has before the label file: "Com  n", "NC", "NO".
bool IsDefaultCommon(std::int32_t channel, std::string_view com)
{
    return com == "Com  " + std::to_string(channel % 100);
}

// A contact's label when the label file gave it one of its own.
std::string_view OwnLabel(std::string_view label, std::string_view standard)
{
    return label == standard ? std::string_view() : label;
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
    const std::string_view label = OwnLabel(closed ? no : nc, closed ? "NO" : "NC");
    if (!label.empty())
        text.append(" (").append(label).append(")");
    // The other contact is named too when it has a name of its own.
    const std::string_view other = OwnLabel(closed ? nc : no, closed ? "NC" : "NO");
    if (!other.empty())
        text.append(closed ? ", normally closed contact (" : ", normally open contact (")
            .append(other)
            .append(") not connected");
    return text;
}

std::string RelayAccessibleDescription(std::int32_t state, std::string_view nc, std::string_view no,
                                       std::string_view look, bool unknown, bool live)
{
    std::string text = unknown ? std::string(look) : RelayAccessibleState(state, nc, no);
    if (!unknown && !look.empty())
        text.append("; ").append(look);
    if (!live)
        text.append("; panel not live");
    return text;
}

std::string BankAccessibleDescription(std::int32_t firstChannel, std::int32_t lastChannel)
{
    return "relays " + std::to_string(firstChannel) + " to " + std::to_string(lastChannel);
}

std::string PanelAccessibleDescription(std::int32_t card, std::string_view resource, bool live)
{
    if (!live)
        return "No card, not live";
    // The resource as the address line shows it, without its "::INSTR".
    const std::size_t at = resource.find("::INST");
    return "Card " + std::to_string(card) + " in " + std::string(resource.substr(0, at)) + ", live";
}
