// One conversion of a VISA format string (viPrintf, viScanf and their
// forms): %[flags][width][.precision][,count][@n][!ob|!ol][modifier]code.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace visasim {

struct FormatSpec {
    bool left = false;               // '-'
    bool plus = false;               // '+'
    bool space = false;              // ' '
    bool zero = false;               // '0'
    bool alternate = false;          // '#' before the width, for scalars
    bool suppress = false;           // '*' at the start of a viScanf conversion
    int width = -1;                  // -1 none, -2 from an argument ('*')
    int precision = -1;              // -1 none, -2 from an argument
    bool array = false;              // ',' : a list of elements separated by commas
    long count = -1;                 // elements of an array or block; -2 from an argument ('#')
    bool countFromArgument = false;  // '#' for a block or string size
    int ieee = 0;                    // @1, @2, @3: IEEE 488.2 NR1, NR2, NR3 number forms
    bool littleEndian = false;       // !ol
    char length = 0;                 // 'h', 'l', 'L' (64-bit), 'z' (ViReal32), 'Z' (ViReal64)
    char code = 0;                   // d i u o x X f e E g G s c b B y t T n [ %
    std::string_view set;            // the characters of %[...], brackets excluded
};

// Parses the conversion that starts after a '%' at `text[pos]`; returns
// its flags, width, precision and code, and moves `pos` past it, or
// nullopt for a bad conversion.
std::optional<FormatSpec> ParseFormatSpec(std::string_view text, std::size_t& pos, bool forScan);

}  // namespace visasim
