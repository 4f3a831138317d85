// viPrintf's formatting: the standard's format codes turned into bytes for
// a sink (a session's write buffer, or a caller's string for viSPrintf).
#pragma once

#include "visa/visa.h"

#include <cstdarg>
#include <string_view>

namespace visasim {

class PrintSink {
public:
    virtual ~PrintSink() = default;
    virtual ViStatus Put(std::string_view bytes) = 0;
    // A '\n' of the format string has been put: the message ends there.
    virtual ViStatus EndOfLine() { return VI_SUCCESS; }
    // Binary data that must end the message (an indefinite-length block).
    virtual ViStatus EndOfMessage() { return VI_SUCCESS; }
};

// The arguments, as one va_list that helpers share.
struct FormatArguments {
    va_list list;
};

// VI_SUCCESS, VI_ERROR_INV_FMT for a bad format string, VI_ERROR_NSUP_FMT
// for a code this library does not serve, or the sink's failure.
ViStatus FormatPrint(std::string_view format, FormatArguments& args, PrintSink& sink);

}  // namespace visasim
