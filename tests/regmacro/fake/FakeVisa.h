/* A VISA library stand-in for the regmacro tests: a 64-byte register window,
 * settable attributes and vendor status, and a log of every call the macro
 * library makes into it, sleeps included. Plain C, so that the 32-bit test
 * builds it too. */
#ifndef REGMACRO_TEST_FAKEVISA_H
#define REGMACRO_TEST_FAKEVISA_H

#include "visa/visatype.h"

#ifdef __cplusplus
extern "C" {
#endif

#define FAKEVISA_WINDOW_SIZE 64u
#define FAKEVISA_LOG_SIZE 1024u

typedef enum FakeCall {
    FAKE_GET_ATTRIBUTE,
    FAKE_PEEK8,
    FAKE_PEEK16,
    FAKE_PEEK32,
    FAKE_POKE8,
    FAKE_POKE16,
    FAKE_POKE32,
    FAKE_CV_MACRO,
    FAKE_SLEEP,
    FAKE_CALL_KINDS
} FakeCall;

typedef struct FakeCallRecord {
    FakeCall call;
    ViSession vi;     /* 0 for a sleep */
    ViUInt32 arg;     /* attribute id, window offset, list count, or sleep in ms */
    ViUInt32 value;   /* value poked; 0 otherwise */
    const void* list; /* the list pointer viCVMacro received */
} FakeCallRecord;

/* Empties the window, the log and the attribute table; viCVMacro returns
 * VI_SUCCESS again. */
void fakevisa_reset(void);

/* Addresses handed to peek and poke must lie in this window. */
ViAddr fakevisa_window(void);
void fakevisa_set_register16(ViUInt32 offset, ViUInt16 value);
ViUInt16 fakevisa_register16(ViUInt32 offset);
/* After `reads` 16-bit reads at offset, the register takes `value`. */
void fakevisa_change_after_reads(ViUInt32 offset, ViUInt32 reads, ViUInt16 value);

/* What viGetAttribute answers for (vi, attribute); unset pairs answer
 * VI_ERROR_NSUP_ATTR. */
void fakevisa_set_attribute(ViSession vi, ViAttr attribute, ViUInt32 value, ViStatus status);
void fakevisa_set_cvmacro_status(ViStatus status);

/* Calls in order; the log keeps the first FAKEVISA_LOG_SIZE of them. */
ViUInt32 fakevisa_call_count(void);
const FakeCallRecord* fakevisa_calls(void);
/* Calls of one kind, counted past the end of the log too. */
ViUInt32 fakevisa_count_of(FakeCall call);

#ifdef __cplusplus
}
#endif

#endif
