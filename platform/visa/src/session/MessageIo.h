// Message transfers of an instrument session, below the C API: bytes to
// the device with or without END, bytes from it up to END, the termination
// character or a count, and the formatted I/O buffers above both.
#pragma once

#include "session/Session.h"

#include <cstddef>
#include <string_view>

namespace visasim {

// Sends `bytes`; with `end` the last byte carries END and the message is
// complete. Without END the device still takes every program message a
// line feed ends; the rest waits for the next write. The link's status.
ViStatus SendBytes(Session& s, std::string_view bytes, bool end);

// Reads at most `count` bytes into `buffer`. Ends at END (unless the
// session suppresses it), at the termination character when enabled, at
// `count`, or at the time-out; `got` counts the bytes read in every case.
ViStatus ReceiveBytes(Session& s, char* buffer, std::size_t count, std::size_t& got);

// Device clear of the session: what it holds of the device's messages goes.
ViStatus DropMessages(Session& s);

// The I/O settings the session's link is given for one transfer.
IoSetup LinkIo(Session& s, bool end);

// The formatted I/O write buffer: bytes go out when it is full (without
// END) and on FlushWrite (with END as the session sends it).
ViStatus BufferWrite(Session& s, std::string_view bytes);
ViStatus FlushWrite(Session& s);
// The formatted I/O read buffer: filled by one device read when empty.
// Takes at most `count` bytes; `got` counts them. Gives VI_SUCCESS when
// the buffer's END was reached by this take, VI_SUCCESS_MAX_CNT when more
// is left, or the status of the device read.
ViStatus BufferRead(Session& s, char* buffer, std::size_t count, std::size_t& got);
// Peeks one byte of the read buffer, filling it when empty and `mayFill`;
// false when none comes (a failed read leaves its status in `status`).
bool BufferPeek(Session& s, char& c, ViStatus& status, bool mayFill);
// Drops n bytes; true when that took the last byte of a response.
bool BufferTake(Session& s, std::size_t n);
// Drops the read buffer; with `untilEnd`, also reads and drops the rest of
// a response whose END has not come yet.
void DiscardRead(Session& s, bool untilEnd);

}  // namespace visasim
