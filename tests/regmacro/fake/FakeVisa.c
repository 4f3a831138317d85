/* Built twice: complete, and with FAKEVISA_PARTIAL, lacking viCVMacro,
 * viPeek32 and viPoke8, for the missing-entry-point cases. */
#include "FakeVisa.h"

#include <string.h>
#include <time.h>

/* Status codes of the VISA standard the fake answers with. */
#define FAKE_VI_ERROR_NSUP_ATTR ((ViStatus)0xBFFF001Du)
/* The top bit makes the code negative as a ViStatus, which is how callers tell errors from
   successes and warnings. */
#define FAKE_VI_ERROR_INV_OFFSET ((ViStatus)0xBFFF0051u)

#define FAKE_MAX_ATTRIBUTES 8

typedef struct FakeAttribute {
    ViSession vi;
    ViAttr attribute;
    ViUInt32 value;
    ViStatus status;
} FakeAttribute;

/* Serves as both the register storage and the address range that callers get as their mapped
   window. */
static ViUInt8 g_window[FAKEVISA_WINDOW_SIZE];
static FakeCallRecord g_log[FAKEVISA_LOG_SIZE];
static ViUInt32 g_calls;
static ViUInt32 g_callsOf[FAKE_CALL_KINDS];
static FakeAttribute g_attributes[FAKE_MAX_ATTRIBUTES];
static int g_attributeCount;
static ViStatus g_cvMacroStatus;
static ViUInt32 g_changeOffset;
static ViUInt32 g_changeReads; /* 0: no change pending */
static ViUInt16 g_changeValue;

/* Entries past the end of the log are dropped, but both counters go on, so counts stay right for
   long polls while the log keeps the earliest calls. */
static void Log(FakeCall call, ViSession vi, ViUInt32 arg, ViUInt32 value, const void* list)
{
    if (g_calls < FAKEVISA_LOG_SIZE) {
        FakeCallRecord record = {call, vi, arg, value, list};
        g_log[g_calls] = record;
    }
    ++g_calls;
    ++g_callsOf[call];
}

/* The window offset of an access of `width` bytes, or -1 outside it. */
static long Offset(ViAddr address, ViUInt32 width)
{
    const ViUInt8* p = (const ViUInt8*)address;
    /* An access may end exactly at the end of the window but not cross it: four bytes at size - 4
       pass, four bytes at size - 2 give -1. */
    if (p < g_window || p + width > g_window + FAKEVISA_WINDOW_SIZE)
        return -1;
    return (long)(p - g_window);
}

/* Setting the counts to 0 is enough to forget the log and the attributes, since entries beyond a
   count are not looked at. A g_changeReads of 0 likewise disarms the pending change, so its offset
   and value can stay. */
void fakevisa_reset(void)
{
    memset(g_window, 0, sizeof g_window);
    g_calls = 0;
    memset(g_callsOf, 0, sizeof g_callsOf);
    g_attributeCount = 0;
    g_cvMacroStatus = 0;
    g_changeReads = 0;
}

ViAddr fakevisa_window(void)
{
    return g_window;
}

/* Leaves no log entry and does not check the offset: two bytes from it on must lie inside the
   window. memcpy makes odd offsets valid as well. */
void fakevisa_set_register16(ViUInt32 offset, ViUInt16 value)
{
    memcpy(g_window + offset, &value, sizeof value);
}

ViUInt16 fakevisa_register16(ViUInt32 offset)
{
    ViUInt16 value;
    memcpy(&value, g_window + offset, sizeof value);
    return value;
}

/* One change can be pending at a time; a second call replaces the first. The count covers 16-bit
   reads at exactly this offset. */
void fakevisa_change_after_reads(ViUInt32 offset, ViUInt32 reads, ViUInt16 value)
{
    g_changeOffset = offset;
    g_changeReads = reads;
    g_changeValue = value;
}

/* When the table is full the entry is silently dropped. Entries are appended and the lookup takes
   the first match, so setting the same attribute of a session again has no effect until a reset. */
void fakevisa_set_attribute(ViSession vi, ViAttr attribute, ViUInt32 value, ViStatus status)
{
    if (g_attributeCount == FAKE_MAX_ATTRIBUTES)
        return;
    FakeAttribute entry = {vi, attribute, value, status};
    g_attributes[g_attributeCount++] = entry;
}

void fakevisa_set_cvmacro_status(ViStatus status)
{
    g_cvMacroStatus = status;
}

ViUInt32 fakevisa_call_count(void)
{
    return g_calls;
}

/* Entries are valid up to the smaller of fakevisa_call_count and FAKEVISA_LOG_SIZE; beyond that
   they may be left from before a reset. */
const FakeCallRecord* fakevisa_calls(void)
{
    return g_log;
}

ViUInt32 fakevisa_count_of(FakeCall call)
{
    return g_callsOf[call];
}

/* VISA entry points */

ViStatus viGetAttribute(ViObject vi, ViAttr attribute, void* value)
{
    Log(FAKE_GET_ATTRIBUTE, vi, attribute, 0, NULL);
    for (int i = 0; i < g_attributeCount; ++i) {
        if (g_attributes[i].vi == vi && g_attributes[i].attribute == attribute) {
            /* On an error status the caller's variable is left untouched. Otherwise four bytes are
               written, so value must point to at least that much room. */
            if (g_attributes[i].status >= 0)
                memcpy(value, &g_attributes[i].value, sizeof(ViUInt32));
            return g_attributes[i].status;
        }
    }
    return FAKE_VI_ERROR_NSUP_ATTR;
}

static ViStatus Peek(FakeCall call, ViSession vi, ViAddr address, void* value, ViUInt32 width)
{
    const long offset = Offset(address, width);
    /* Logged before the range check so that refused accesses are recorded too; their offset -1
       appears as 0xFFFFFFFF. */
    Log(call, vi, (ViUInt32)offset, 0, NULL);
    if (offset < 0)
        return FAKE_VI_ERROR_INV_OFFSET;
    memcpy(value, g_window + offset, width);
    /* The decrement stands last so that just matching reads count down, and the test for 0 before
       it keeps a disarmed counter from wrapping round. As the value was copied out above, the read
       that reaches 0 still returns the old contents and the next one sees the new. */
    if (width == 2 && g_changeReads != 0 && (ViUInt32)offset == g_changeOffset && --g_changeReads == 0) {
        fakevisa_set_register16(g_changeOffset, g_changeValue);
    }
    return 0;
}

static ViStatus Poke(FakeCall call, ViSession vi, ViAddr address, ViUInt32 value, ViUInt32 width)
{
    const long offset = Offset(address, width);
    Log(call, vi, (ViUInt32)offset, value, NULL);
    if (offset < 0)
        return FAKE_VI_ERROR_INV_OFFSET;
    /* Narrowing before the copy picks the low bytes of value whatever the host's byte order;
       copying from the 32-bit value directly would take the high ones on a big-endian host. */
    if (width == 1) {
        const ViUInt8 byte = (ViUInt8)value;
        memcpy(g_window + offset, &byte, 1);
    } else if (width == 2) {
        const ViUInt16 half = (ViUInt16)value;
        memcpy(g_window + offset, &half, 2);
    } else {
        memcpy(g_window + offset, &value, 4);
    }
    return 0;
}

ViStatus viPeek16(ViSession vi, ViAddr address, ViPUInt16 value)
{
    return Peek(FAKE_PEEK16, vi, address, value, 2);
}
ViStatus viPoke16(ViSession vi, ViAddr address, ViUInt16 value)
{
    return Poke(FAKE_POKE16, vi, address, value, 2);
}
ViStatus viPeek8(ViSession vi, ViAddr address, ViPUInt8 value)
{
    return Peek(FAKE_PEEK8, vi, address, value, 1);
}
ViStatus viPoke32(ViSession vi, ViAddr address, ViUInt32 value)
{
    return Poke(FAKE_POKE32, vi, address, value, 4);
}

#ifndef FAKEVISA_PARTIAL
ViStatus viPeek32(ViSession vi, ViAddr address, ViPUInt32 value)
{
    return Peek(FAKE_PEEK32, vi, address, value, 4);
}
ViStatus viPoke8(ViSession vi, ViAddr address, ViUInt8 value)
{
    return Poke(FAKE_POKE8, vi, address, value, 1);
}
/* Runs none of the records. It logs the list pointer and the count, so a test can check that they
   arrived unchanged, and returns the status set beforehand. */
ViStatus viCVMacro(ViSession vi, void* records, ViUInt32 count)
{
    Log(FAKE_CV_MACRO, vi, count, 0, records);
    return g_cvMacroStatus;
}
#endif

/* The macro library's waits call nanosleep. Test programs link this library
 * ahead of the C library, so those calls arrive here: they are recorded, in
 * milliseconds, and return at once. */
int nanosleep(const struct timespec* request, struct timespec* remaining)
{
    (void)remaining;
    /* Integer division drops what is below a millisecond: 2,500,000 ns is logged as 2 and 999,000
       ns as 0. Sleeps belong to no session, hence the 0 for vi. */
    Log(FAKE_SLEEP, 0, (ViUInt32)(request->tv_sec * 1000 + request->tv_nsec / 1000000), 0, NULL);
    return 0;
}
