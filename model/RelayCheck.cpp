#include "model/RelayCheck.h"

std::int32_t RelayCheck::Commanded(std::int32_t state)
{
    commanded = state;
    unseen = false;
    if (mismatch && state == reported)
        mismatch = false;
    return mismatch ? reported : state;
}

std::int32_t RelayCheck::Reported(std::int32_t state)
{
    reported = state;
    unread = false;
    unseen = false;
    mismatch = commanded >= 0 && commanded != state;
    return state;
}

RelayLook RelayCheck::Look() const
{
    if (unread || unseen)
        return RelayLook::Unknown;
    return mismatch ? RelayLook::Mismatch : RelayLook::Normal;
}
