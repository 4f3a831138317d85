/* The R7316 instrument driver: VXIplug&play-style entry points that speak
 * SCPI to the card through whatever VISA library is on the loader path.
 * The session every call takes is the one cvr7316_init handed out. */
#ifndef CVS_CVR7316_H
#define CVS_CVR7316_H

#include "visa/visatype.h"

#ifdef __cplusplus
extern "C" {
#endif

#ifndef _VI_FUNC
#define _VI_FUNC
#endif

#if defined(__GNUC__)
#define CVR7316_API __attribute__((visibility("default")))
#else
#define CVR7316_API
#endif

/* The card holds errors in its queue after the call (error-query detection on). */
#define INSTR_ERROR_STATUS ((ViStatus)(ViUInt32)0xBFFC0D07u)

/* Driver-level statuses, with the values of the VXIplug&play standard. */
#define CVR7316_ERROR_PARAMETER1 ((ViStatus)(ViUInt32)0xBFFC0001u)    /* add n-1 for parameter n */
#define CVR7316_ERROR_FAIL_ID_QUERY ((ViStatus)(ViUInt32)0xBFFC0011u) /* not an R7316 */
#define CVR7316_ERROR_INV_RESPONSE ((ViStatus)(ViUInt32)0xBFFC0012u)  /* reply not understood */

/* Every text a call writes fits a buffer of this many characters, NUL included. */
#define CVR7316_TEXT_LEN 256

/* Opens the resource (time-out 2000 ms); with resetDevice sends *RST; with
 * IDQuery checks that the card identifies as an R7316. Non-zero: nothing
 * is left open and *vi is VI_NULL. */
CVR7316_API ViStatus _VI_FUNC cvr7316_init(ViRsrc resourceName, ViBoolean IDQuery, ViBoolean resetDevice,
                                           ViPSession vi);
CVR7316_API ViStatus _VI_FUNC cvr7316_close(ViSession vi);
CVR7316_API ViStatus _VI_FUNC cvr7316_reset(ViSession vi);
CVR7316_API ViStatus _VI_FUNC cvr7316_timeOut(ViSession vi, ViInt32 timeOut);
/* On: a call that leaves errors in the card's queue returns INSTR_ERROR_STATUS. */
CVR7316_API ViStatus _VI_FUNC cvr7316_errorQueryDetect(ViSession vi, ViBoolean errorQueryDetect);

CVR7316_API ViStatus _VI_FUNC cvr7316_routClos(ViSession vi, ViInt32 channel);
CVR7316_API ViStatus _VI_FUNC cvr7316_routOpen(ViSession vi, ViInt32 channel);
CVR7316_API ViStatus _VI_FUNC cvr7316_routOpenList(ViSession vi, ViString channelList);
/* One flag per listed channel, '1' closed, comma-separated, as the card sends it. */
CVR7316_API ViStatus _VI_FUNC cvr7316_routClosList_Q(ViSession vi, ViString channelList, ViChar closedList[]);
/* The identification of card n, or a text beginning "NONE". */
CVR7316_API ViStatus _VI_FUNC cvr7316_systCtyp_Q(ViSession vi, ViInt16 cardNumber, ViChar cardType[]);

/* The oldest queued error; code 0 when the queue is empty. */
CVR7316_API ViStatus _VI_FUNC cvr7316_error_query(ViSession vi, ViPInt32 errorCode, ViChar errorMessage[]);
CVR7316_API ViStatus _VI_FUNC cvr7316_self_test(ViSession vi, ViPInt16 testResult, ViChar testMessage[]);
CVR7316_API ViStatus _VI_FUNC cvr7316_revision_query(ViSession vi, ViChar driverRev[], ViChar instrRev[]);
CVR7316_API ViStatus _VI_FUNC cvr7316_readStatusByte_Q(ViSession vi, ViPInt16 statusByte);
CVR7316_API ViStatus _VI_FUNC cvr7316_opc_Q(ViSession vi, ViPInt16 opc);
CVR7316_API ViStatus _VI_FUNC cvr7316_dcl(ViSession vi);

#ifdef __cplusplus
}
#endif

#endif
