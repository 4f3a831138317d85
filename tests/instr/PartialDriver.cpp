// A driver that lacks most entry points: it has only self test (which
// reports -1 with no message), the closed-list query (which counts calls
// and fills the whole buffer without a final NUL) and close (counted).
#include <cstring>

#include "cvr7316/cvr7316.h"

namespace {
int g_closedListCalls = 0;  // a test double's own counters
int g_closeCalls = 0;
}  // namespace

extern "C" {

CVR7316_API ViStatus cvr7316_self_test(ViSession, ViPInt16 result, ViChar message[])
{
    *result = -1;
    message[0] = '\0';
    return VI_SUCCESS;
}

CVR7316_API ViStatus cvr7316_routClosList_Q(ViSession, ViString, ViChar closedList[])
{
    ++g_closedListCalls;
    std::memset(closedList, '1', CVR7316_TEXT_LEN);
    return VI_SUCCESS;
}

CVR7316_API ViStatus cvr7316_close(ViSession)
{
    ++g_closeCalls;
    return VI_SUCCESS;
}

CVR7316_API int partial_driver_calls(const char* entry)
{
    return std::strcmp(entry, "cvr7316_close") == 0 ? g_closeCalls : g_closedListCalls;
}

}  // extern "C"
