#include "format/FormattedInput.h"

#include "format/FormatSpec.h"

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace visasim {
namespace {

bool Space(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

void SkipSpace(ScanSource& in)
{
    char c;
    while (in.Peek(c) && Space(c))
        in.Take();
}

// Takes the characters of a number of `code`, at most `width`.
std::string NumberText(ScanSource& in, char code, int width)
{
    const bool real = std::strchr("feEgG", code) != nullptr;
    const bool hex = code == 'x' || code == 'X' || code == 'i';
    std::string text;
    const auto room = [&] { return width < 0 || static_cast<int>(text.size()) < width; };
    char c;
    while (room() && in.Peek(c)) {
        const char prev = text.empty() ? '\0' : text.back();
        const bool sign = (c == '+' || c == '-') && (text.empty() || (real && (prev == 'e' || prev == 'E')));
        const bool digit = std::isdigit(static_cast<unsigned char>(c)) != 0;
        const bool hexDigit = hex && std::isxdigit(static_cast<unsigned char>(c));
        const bool hexMark = hex && (c == 'x' || c == 'X') && (prev == '0');
        const bool realMark = real && (c == '.' || ((c == 'e' || c == 'E') && !text.empty()));
        if (!(sign || digit || hexDigit || hexMark || realMark))
            break;
        text += c;
        in.Take();
    }
    return text;
}

bool ParseInteger(const std::string& text, char code, std::int64_t& value)
{
    if (text.empty())
        return false;
    const int base = code == 'x' || code == 'X' ? 16 : code == 'o' ? 8 : code == 'i' ? 0 : 10;
    char* end = nullptr;
    errno = 0;
    value = static_cast<std::int64_t>(std::strtoll(text.c_str(), &end, base));
    if (errno == ERANGE && (code == 'u' || code == 'x' || code == 'X'))
        value = static_cast<std::int64_t>(std::strtoull(text.c_str(), &end, base));
    return end && *end == '\0';
}

bool ParseReal(const std::string& text, double& value)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return end && *end == '\0';
}

void StoreInteger(const FormatSpec& spec, void* to, std::size_t index, std::int64_t value)
{
    switch (spec.length) {
    case 'h':
        static_cast<std::int16_t*>(to)[index] = static_cast<std::int16_t>(value);
        return;
    case 'L':
        static_cast<std::int64_t*>(to)[index] = value;
        return;
    default:
        static_cast<std::int32_t*>(to)[index] = static_cast<std::int32_t>(value);
        return;
    }
}

void StoreReal(const FormatSpec& spec, void* to, std::size_t index, double value)
{
    if (spec.length == 'l' || spec.length == 'L' || spec.length == 'Z')
        static_cast<double*>(to)[index] = value;
    else
        static_cast<float*>(to)[index] = static_cast<float>(value);
}

// One number of a scalar or array conversion into element `index` of `to`.
bool ScanNumber(const FormatSpec& spec, ScanSource& in, void* to, std::size_t index)
{
    SkipSpace(in);
    const std::string text = NumberText(in, spec.code, spec.width);
    if (std::strchr("feEgG", spec.code)) {
        double value = 0;
        if (!ParseReal(text, value))
            return false;
        if (to)
            StoreReal(spec, to, index, value);
        return true;
    }
    std::int64_t value = 0;
    if (!ParseInteger(text, spec.code, value))
        return false;
    if (to)
        StoreInteger(spec, to, index, value);
    return true;
}

std::size_t ElementSize(const FormatSpec& spec)
{
    switch (spec.length) {
    case 'h':
        return 2;
    case 'l':
    case 'z':
        return 4;
    case 'L':
    case 'Z':
        return 8;
    default:
        return 1;
    }
}

// %b, %B and %y: binary data into `count` elements at most; `got` counts them.
bool ScanBinary(const FormatSpec& spec, ScanSource& in, void* to, long count, long& got)
{
    got = 0;
    std::string bytes;
    char c;
    if (spec.code == 'y') {
        const std::size_t want = static_cast<std::size_t>(count) * ElementSize(spec);
        while (bytes.size() < want && in.Peek(c)) {
            bytes += c;
            in.Take();
        }
    } else {
        SkipSpace(in);
        if (!in.Peek(c) || c != '#')
            return false;
        in.Take();
        if (!in.Peek(c) || !std::isdigit(static_cast<unsigned char>(c)))
            return false;
        in.Take();
        const int digits = c - '0';
        if (digits == 0) {  // indefinite length: up to END
            while (in.Peek(c)) {
                bytes += c;
                in.Take();
            }
            if (!bytes.empty() && bytes.back() == '\n')
                bytes.pop_back();
        } else {
            std::size_t length = 0;
            for (int i = 0; i < digits; ++i) {
                if (!in.Peek(c) || !std::isdigit(static_cast<unsigned char>(c)))
                    return false;
                in.Take();
                length = length * 10 + static_cast<std::size_t>(c - '0');
            }
            while (bytes.size() < length && in.Peek(c)) {
                bytes += c;
                in.Take();
            }
        }
    }
    const std::size_t size = ElementSize(spec);
    const long available = static_cast<long>(bytes.size() / size);
    got = available < count ? available : count;
    auto* out = static_cast<unsigned char*>(to);
    for (long i = 0; out && i < got; ++i)
        for (std::size_t b = 0; b < size; ++b) {
            const std::size_t from = spec.littleEndian ? b : size - 1 - b;
            out[static_cast<std::size_t>(i) * size + b] =
                static_cast<unsigned char>(bytes[static_cast<std::size_t>(i) * size + from]);
        }
    return true;
}

bool InSet(std::string_view set, char c)
{
    const bool negate = !set.empty() && set.front() == '^';
    if (negate)
        set.remove_prefix(1);
    bool found = false;
    for (std::size_t i = 0; i < set.size(); ++i) {
        if (i + 2 < set.size() && set[i + 1] == '-') {
            found |= c >= set[i] && c <= set[i + 2];
            i += 2;
        } else {
            found |= c == set[i];
        }
    }
    return found != negate;
}

// Counts the characters taken, for %n.
class CountingSource : public ScanSource {
public:
    explicit CountingSource(ScanSource& in) : m_in(in) {}
    bool Peek(char& c) override { return m_in.Peek(c); }
    void Take() override
    {
        m_in.Take();
        ++m_taken;
    }
    ViStatus Failure() const override { return m_in.Failure(); }
    char TermChar() const override { return m_in.TermChar(); }
    long Taken() const { return m_taken; }

private:
    ScanSource& m_in;
    long m_taken = 0;
};

// Scans one conversion; false when the input does not match.
bool ScanOne(const FormatSpec& spec, FormatArguments& args, CountingSource& in)
{
    const bool assign = !spec.suppress;
    switch (spec.code) {
    case '%': {
        SkipSpace(in);
        char c;
        if (!in.Peek(c) || c != '%')
            return false;
        in.Take();
        return true;
    }
    case 'n':
        if (assign)
            *va_arg(args.list, int*) = static_cast<int>(in.Taken());
        return true;
    case 'c': {
        char* to = assign ? va_arg(args.list, char*) : nullptr;
        const int n = spec.width > 0 ? spec.width : 1;
        for (int i = 0; i < n; ++i) {
            char c;
            if (!in.Peek(c))
                return false;
            if (to)
                to[i] = c;
            in.Take();
        }
        return true;
    }
    case 's':
    case 't':
    case 'T':
    case '[': {
        // %#s, %#t: a pointer to the buffer's size comes first (in: the
        // size with the NUL, out: the characters stored).
        ViInt32* size = assign && spec.countFromArgument ? va_arg(args.list, ViInt32*) : nullptr;
        char* to = assign ? va_arg(args.list, char*) : nullptr;
        long room = size ? *size - 1 : spec.width > 0 ? spec.width : -1;
        if (spec.code == 's')
            SkipSpace(in);
        long n = 0;
        char c;
        while ((room < 0 || n < room) && in.Peek(c)) {
            if (spec.code == 's' && Space(c))
                break;
            if (spec.code == '[' && !InSet(spec.set, c))
                break;
            in.Take();
            if (to)
                to[n] = c;
            ++n;
            if (spec.code == 'T' && c == in.TermChar())
                break;
        }
        if (to)
            to[n] = '\0';
        if (size)
            *size = static_cast<ViInt32>(n);
        return n > 0 || spec.code == 't' || spec.code == 'T';
    }
    case 'b':
    case 'B':
    case 'y': {
        ViInt32* countArg = spec.count == -2 && assign ? va_arg(args.list, ViInt32*) : nullptr;
        void* to = assign ? va_arg(args.list, void*) : nullptr;
        const long max = countArg ? *countArg : spec.count >= 0 ? spec.count : 0x7FFFFFFF;
        long got = 0;
        const bool ok = ScanBinary(spec, in, to, max, got);
        if (countArg)
            *countArg = static_cast<ViInt32>(got);
        return ok;
    }
    default:
        break;
    }
    if (!spec.array) {
        void* to = assign ? va_arg(args.list, void*) : nullptr;
        return ScanNumber(spec, in, to, 0);
    }
    // %,Nd and %,#d: elements separated by commas; %,#d takes a pointer to
    // the count (in: the most to store, out: the number stored).
    ViInt32* countArg = spec.count == -2 && assign ? va_arg(args.list, ViInt32*) : nullptr;
    void* to = assign ? va_arg(args.list, void*) : nullptr;
    const long max = countArg ? *countArg : spec.count;
    long got = 0;
    bool ok = true;
    while (got < max) {
        if (got > 0) {
            SkipSpace(in);
            char c;
            if (!in.Peek(c) || c != ',')
                break;
            in.Take();
        }
        if (!ScanNumber(spec, in, to, static_cast<std::size_t>(got))) {
            ok = got > 0;
            break;
        }
        ++got;
    }
    if (countArg)
        *countArg = static_cast<ViInt32>(got);
    return ok;
}

}  // namespace

ViStatus FormatScan(std::string_view format, FormatArguments& args, ScanSource& source)
{
    CountingSource in(source);
    for (std::size_t pos = 0; pos < format.size();) {
        const char c = format[pos++];
        if (Space(c)) {
            SkipSpace(in);
            continue;
        }
        if (c != '%') {
            char got;
            if (!in.Peek(got) || got != c)
                return in.Failure();
            in.Take();
            continue;
        }
        const auto spec = ParseFormatSpec(format, pos, true);
        if (!spec)
            return VI_ERROR_INV_FMT;
        if (!ScanOne(*spec, args, in)) {
            // The rest of the format is still checked, so a bad one is
            // reported even when the input ran short.
            for (std::size_t rest = pos; rest < format.size();)
                if (format[rest++] == '%' && !ParseFormatSpec(format, rest, true))
                    return VI_ERROR_INV_FMT;
            return in.Failure();
        }
    }
    return VI_SUCCESS;
}

}  // namespace visasim
