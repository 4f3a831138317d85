/*
 * Tests relay states against the interlock groups using bit sets, and words the result for the
 * user. The two checks return a conflict as channel indexes, which InterlockRefusal turns into a
 * sentence; InterlockTip lists partners whatever their state. Channel arguments must be 0-63,
 * since bitset::test throws beyond that.
 */
#include "model/Interlocks.h"

std::optional<InterlockConflict> CheckClose(const Interlocks& groups, const ChannelSet& closed,
                                            const ChannelSet& unknown, int channel)
{
    const ChannelSet mayBeClosed = closed | unknown;
    for (const InterlockGroup& group : groups) {
        if (!group.channels.test(std::size_t(channel)))
            continue;
        ChannelSet others = group.channels & mayBeClosed;
        // A relay never conflicts with itself, so closing one that is already closed is refused
        // only because of another.
        others.reset(std::size_t(channel));
        for (int n = 0; n < kChannelCount; ++n)
            if (others.test(std::size_t(n)))
                return InterlockConflict{channel, n, !closed.test(std::size_t(n))};
    }
    return std::nullopt;
}

// With a group of 2, 5 and 9 and relays 5 and 9 closed, `first` becomes 5 and the scan stops at 9:
// closing 9, closed 5.
std::optional<InterlockConflict> CheckState(const Interlocks& groups, const ChannelSet& closed)
{
    for (const InterlockGroup& group : groups) {
        const ChannelSet both = group.channels & closed;
        if (both.count() < 2)
            continue;
        int first = -1;
        for (int n = 0; n < kChannelCount; ++n) {
            if (!both.test(std::size_t(n)))
                continue;
            if (first >= 0)
                return InterlockConflict{n, first};
            first = n;
        }
    }
    return std::nullopt;
}

ChannelSet InterlockPartners(const Interlocks& groups, int channel)
{
    ChannelSet partners;
    for (const InterlockGroup& group : groups)
        if (group.channels.test(std::size_t(channel)))
            partners |= group.channels;
    // The channel came in with its own groups and is taken out once, after they are merged.
    partners.reset(std::size_t(channel));
    return partners;
}

std::string RelayName(int cardNumber, int index, const ChannelLabelTable& labels)
{
    // Card 1, index 3 gives 103; an empty label adds no trailing blank.
    std::string name = std::to_string(cardNumber * 100 + index);
    const std::string_view label = LabelText(labels[std::size_t(index)].com);
    if (!label.empty())
        name.append(" ").append(label);
    return name;
}

std::string InterlockRefusal(const InterlockConflict& conflict, int cardNumber, const ChannelLabelTable& labels,
                             bool togetherInSetup)
{
    const std::string closing = RelayName(cardNumber, conflict.closing, labels);
    const std::string closed = RelayName(cardNumber, conflict.closed, labels);
    // Neither relay counts as closed first here, so the sentence names both alike, lower channel
    // first when the conflict comes from CheckState.
    if (togetherInSetup)
        return "Relays " + closed + " and " + closing + " are interlocked: at most one of them may be closed.";
    return "Relay " + closing + " is not closed: it is interlocked with relay " + closed +
           (conflict.closedUnknown ? ", whose state is not known." : ", which is closed.");
}

std::string InterlockTip(const Interlocks& groups, int index, int cardNumber, const ChannelLabelTable& labels)
{
    const ChannelSet partners = InterlockPartners(groups, index);
    std::string tip;
    // Ascending order, and a partner shared through two groups appears once.
    for (int n = 0; n < kChannelCount; ++n)
        if (partners.test(std::size_t(n)))
            tip += (tip.empty() ? "Interlocked with " : ", ") + RelayName(cardNumber, n, labels);
    return tip;
}
