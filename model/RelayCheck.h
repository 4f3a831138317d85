#pragma once
// What the panel knows of one relay beyond the state it shows: the state
// last commanded without error, the state the card last reported, and
// whether the two disagree or the card's state is not known at all.
#include <cstdint>

enum class RelayLook {
    Normal,    // the state shown is the card's, as far as anyone knows
    Mismatch,  // the card reported another state than the one commanded
    Unknown,   // the card's state could not be read back and nothing else tells it
    Outside,   // a read-back just found it switched without the panel asking (marked for a while)
};

struct RelayCheck {
    std::int32_t commanded = -1;  // 0 open, 1 closed, -1 nothing commanded yet
    std::int32_t reported = -1;   // 0 open, 1 closed, -1 never read back
    bool mismatch = false;        // the last report disagreed and no command has agreed with it since
    bool unread = false;          // in doubt until a read-back succeeds
    bool unseen = false;          // a read-back failed before the relay was ever read or commanded
    bool confirmed =
        false;             // the card reported it as the panel knew it, and the panel has not tried to switch it since
    bool outside = false;  // the last report found it switched outside the panel; marked until cleared or commanded

    // A command the card took without error. Returns the state to show:
    // while an earlier report still disagrees, that report, so the panel
    // never shows what the card has not said.
    std::int32_t Commanded(std::int32_t state);
    // The card's state, read back. Returns the state to show. A relay the
    // card had confirmed that now reports another state was switched by
    // someone else (a test script, another client): it takes the state as
    // not commanded by the panel, with no mismatch, and is marked outside.
    std::int32_t Reported(std::int32_t state);
    // The panel tried to switch it and the call failed: whatever the card
    // reports next may be the panel's own doing.
    void SwitchFailed() { confirmed = false; }
    // A switch failed and so did the read-back after it.
    void ReadBackFailed()
    {
        unread = true;
        confirmed = false;
    }
    // Any read-back of the card failed. A relay never read nor commanded
    // without error has no known state; a command or a read-back gives it
    // one.
    void CardNotRead()
    {
        if (commanded < 0 && reported < 0)
            unseen = true;
    }

    RelayLook Look() const;
    friend bool operator==(const RelayCheck&, const RelayCheck&) = default;
};
