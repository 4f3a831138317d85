#pragma once
// What a mouse release on a relay button asks for before the card is told:
// a pure function of where the release landed, the state the button holds
// and whether the release ends a double click on the common contact.
#include <cstdint>

#include "framework/Rect.h"

// The contact circles' boxes as last drawn.
struct RelayContacts {
    fw::Rect nc, no, com;
};

enum class ReleaseRedraw {
    None,      // nothing before the card is told; the release redraws afterwards
    WholeNow,  // the whole control, erased and repainted at once, before the card is told
};

struct RelayRelease {
    std::int32_t state;    // the state to send: NC opens, NO closes, common toggles, elsewhere keeps
    ReleaseRedraw redraw;  // WholeNow only for the common contact after a double click
    bool busyCursor;       // every release but the one ending a double click
    friend bool operator==(const RelayRelease&, const RelayRelease&) = default;
};

RelayRelease PlanRelayRelease(const RelayContacts& contacts, fw::Point point, std::int32_t state, bool doubleClick);
