/*
 * Picks the first GPIB time-out step that is long enough.
 */
#include "gpib/GpibTimeout.h"

#include "gpib/GpibApi.h"

namespace visasim::gpib {

int TimeoutCode(ViUInt32 milliseconds)
{
    if (milliseconds == VI_TMO_INFINITE)
        return kTimeoutNone;
    // Widened first, as microseconds can overflow 32 bits; 0 ms gives code 1.
    const long long micros = static_cast<long long>(milliseconds) * 1000;
    for (int code = 1; code <= kLongestTimeout; ++code)
        if (kTimeoutMicros[code] >= micros)
            return code;
    return kLongestTimeout;
}

}  // namespace visasim::gpib
