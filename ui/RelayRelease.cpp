/*
 * Picks the state a release asks for, testing the boxes in the order NC, NO, common, so the first
 * match wins where they overlap.
 */
#include "ui/RelayRelease.h"

RelayRelease PlanRelayRelease(const RelayContacts& contacts, fw::Point point, std::int32_t state, bool doubleClick)
{
    RelayRelease release{state, ReleaseRedraw::None, !doubleClick};
    if (contacts.nc.Contains(point)) {
        release.state = 0;
    } else if (contacts.no.Contains(point)) {
        release.state = 1;
    } else if (contacts.com.Contains(point)) {
        // Any non-zero state toggles to 0.
        release.state = state == 0 ? 1 : 0;
        if (doubleClick)
            release.redraw = ReleaseRedraw::WholeNow;
    }
    return release;
}
