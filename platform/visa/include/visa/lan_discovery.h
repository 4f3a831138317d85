/* Not part of VISA: what the last resource search's LAN discovery did, for
   a client's diagnostics. Loaded by name, so a client works as well with a
   VISA library that lacks it. */
#ifndef CVS_VISA_LAN_DISCOVERY_H
#define CVS_VISA_LAN_DISCOVERY_H

#include "visa/visatype.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Writes the report into `report` (at most `size` bytes, NUL-terminated,
   one line each, '\n' between): where the queries went, then each name
   listed with where it came from. An empty text when the last search did
   no discovery. A report longer than `size` is cut at a line's end.
   VI_ERROR_USER_BUF when `report` is null or `size` is 0. */
ViStatus cvsLanDiscoveryReport(ViChar report[], ViUInt32 size);

#ifdef __cplusplus
}
#endif

#endif
