/*
 * Weighs one relay's commanded state against its reported one to decide what to show and how to
 * mark it.
 */
#include "model/RelayCheck.h"

std::int32_t RelayCheck::Commanded(std::int32_t state)
{
    commanded = state;
    unseen = false;
    confirmed = false;
    outside = false;
    // After a command of 1 and a report of 0, commanding 1 again still shows 0; commanding 0 ends
    // the mismatch.
    if (mismatch && state == reported)
        mismatch = false;
    return mismatch ? reported : state;
}

std::int32_t RelayCheck::Reported(std::int32_t state)
{
    // Worked out first, since the lines below overwrite reported and unread.
    const bool switchedElsewhere = confirmed && !unread && reported >= 0 && state != reported;
    if (switchedElsewhere) {
        commanded = -1;
        outside = true;
    }
    reported = state;
    unread = false;
    unseen = false;
    mismatch = commanded >= 0 && commanded != state;
    confirmed = !mismatch;
    return state;
}

RelayLook RelayCheck::Look() const
{
    // A command clears unseen but not unread, which lasts until Reported.
    if (unread || unseen)
        return RelayLook::Unknown;
    if (mismatch)
        return RelayLook::Mismatch;
    return outside ? RelayLook::Outside : RelayLook::Normal;
}
