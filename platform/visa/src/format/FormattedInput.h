// viScanf's parsing: the standard's format codes read from a source (a
// session's read buffer, or a caller's string for viSScanf) into the
// caller's arguments.
#pragma once

#include "format/FormattedOutput.h"

namespace visasim {

class ScanSource {
public:
    virtual ~ScanSource() = default;
    // The next byte, without taking it; false when the input has ended
    // (the response's END was taken, or a read failed: see Failure).
    virtual bool Peek(char& c) = 0;
    virtual void Take() = 0;
    // The status of a device read that failed, else VI_SUCCESS.
    virtual ViStatus Failure() const { return VI_SUCCESS; }
    // The session's termination character, for %T.
    virtual char TermChar() const { return '\n'; }
};

// Conversions stop at the first input that does not match; the result is
// VI_SUCCESS then too, as a C scanf's. VI_ERROR_INV_FMT for a bad format
// string, or a failed device read's status when it stopped the scan.
ViStatus FormatScan(std::string_view format, FormatArguments& args, ScanSource& in);

}  // namespace visasim
