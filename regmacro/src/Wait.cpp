#include "Wait.h"

#include <cerrno>
#include <ctime>

namespace regmacro {

void WaitMilliseconds(ViUInt32 ms)
{
    timespec left{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    // A signal cuts the sleep short; sleep on for what is left.
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {}
}

}  // namespace regmacro
