#include "model/RelayCheck.h"

std::int32_t RelayCheck::Commanded(std::int32_t state)
{
    commanded = state;
    if (mismatch && state == reported)
        mismatch = false;
    return mismatch ? reported : state;
}

std::int32_t RelayCheck::Reported(std::int32_t state)
{
    reported = state;
    unread = false;
    mismatch = commanded >= 0 && commanded != state;
    return state;
}

RelayLook RelayCheck::Look() const
{
    if (unread)
        return RelayLook::Unknown;
    return mismatch ? RelayLook::Mismatch : RelayLook::Normal;
}
