#include "format/FormattedOutput.h"

#include "format/FormatSpec.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace visasim {
namespace {

// One element of an array or block argument, as the length modifier says.
struct Element {
    std::size_t size;  // bytes
    bool real;
};

Element ElementOf(const FormatSpec& spec, bool binary)
{
    const bool realCode = std::strchr("feEgG", spec.code) != nullptr;
    switch (spec.length) {
    case 'h':
        return {2, false};
    case 'l':
        return !binary && realCode ? Element{8, true} : Element{4, false};
    case 'L':
        return realCode ? Element{8, true} : Element{8, false};
    case 'z':
        return {4, true};
    case 'Z':
        return {8, true};
    default:
        return binary ? Element{1, false} : Element{4, realCode};
    }
}

// The C conversion text of one scalar spec, without the array and VISA
// modifiers.
std::string CFormat(const FormatSpec& spec, const char* length, char code)
{
    std::string f = "%";
    if (spec.left)
        f += '-';
    if (spec.plus)
        f += '+';
    if (spec.space)
        f += ' ';
    if (spec.zero)
        f += '0';
    if (spec.alternate && std::strchr("oxXeEfgG", code))
        f += '#';
    if (spec.width >= 0)
        f += std::to_string(spec.width);
    if (spec.precision >= 0)
        f.append(1, '.').append(std::to_string(spec.precision));
    return f + length + code;
}

template <typename... T>
std::string Printed(const std::string& format, T... values)
{
    char small[128];
    const int n = std::snprintf(small, sizeof small, format.c_str(), values...);
    if (n < 0)
        return {};
    if (static_cast<std::size_t>(n) < sizeof small)
        return std::string(small, static_cast<std::size_t>(n));
    std::string out(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(out.data(), out.size(), format.c_str(), values...);
    out.resize(static_cast<std::size_t>(n));
    return out;
}

bool IsInteger(char code)
{
    return std::strchr("diuoxX", code) != nullptr;
}

std::string PrintInteger(const FormatSpec& spec, std::int64_t value)
{
    const bool isSigned = spec.code == 'd' || spec.code == 'i';
    if (isSigned)
        return Printed(CFormat(spec, "ll", spec.code), static_cast<long long>(value));
    std::uint64_t u = static_cast<std::uint64_t>(value);
    if (spec.length == 'h')
        u &= 0xFFFF;
    else if (spec.length != 'L')
        u &= 0xFFFFFFFFu;
    return Printed(CFormat(spec, "ll", spec.code), static_cast<unsigned long long>(u));
}

std::string PrintReal(const FormatSpec& spec, double value)
{
    switch (spec.ieee) {
    case 1:  // NR1: an integer
        return Printed(CFormat(spec, "", 'd'), static_cast<long long>(value < 0 ? value - 0.5 : value + 0.5));
    case 2:  // NR2: fixed point
        return Printed(CFormat(spec, "", 'f'), value);
    case 3:  // NR3: with an exponent
        return Printed(CFormat(spec, "", 'E'), value);
    default:
        return Printed(CFormat(spec, "", spec.code), value);
    }
}

std::int64_t IntegerArgument(const FormatSpec& spec, FormatArguments& args)
{
    switch (spec.length) {
    case 'L':
        return va_arg(args.list, long long);
    case 'h':
        return static_cast<short>(va_arg(args.list, int));
    default:
        return va_arg(args.list, int);
    }
}

std::int64_t IntegerElement(const void* base, std::size_t i, std::size_t size)
{
    const auto* p = static_cast<const unsigned char*>(base) + i * size;
    switch (size) {
    case 1:
        return *reinterpret_cast<const std::int8_t*>(p);
    case 2: {
        std::int16_t v;
        std::memcpy(&v, p, 2);
        return v;
    }
    case 4: {
        std::int32_t v;
        std::memcpy(&v, p, 4);
        return v;
    }
    default: {
        std::int64_t v;
        std::memcpy(&v, p, 8);
        return v;
    }
    }
}

double RealElement(const void* base, std::size_t i, std::size_t size)
{
    const auto* p = static_cast<const unsigned char*>(base) + i * size;
    if (size == 4) {
        float v;
        std::memcpy(&v, p, 4);
        return v;
    }
    double v;
    std::memcpy(&v, p, 8);
    return v;
}

long CountOf(const FormatSpec& spec, FormatArguments& args)
{
    return spec.count == -2 ? va_arg(args.list, int) : spec.count;
}

// Binary bytes of `count` elements, big-endian unless !ol.
std::string BinaryData(const FormatSpec& spec, const void* data, long count)
{
    const Element e = ElementOf(spec, true);
    std::string out;
    out.reserve(static_cast<std::size_t>(count) * e.size);
    const auto* p = static_cast<const unsigned char*>(data);
    for (long i = 0; i < count; ++i) {
        const unsigned char* element = p + static_cast<std::size_t>(i) * e.size;
        for (std::size_t b = 0; b < e.size; ++b) {
            // The host is little-endian: big-endian output reverses each element.
            const std::size_t from = spec.littleEndian ? b : e.size - 1 - b;
            out += static_cast<char>(element[from]);
        }
    }
    return out;
}

ViStatus PrintOne(const FormatSpec& given, FormatArguments& args, PrintSink& sink)
{
    FormatSpec spec = given;
    if (spec.width == -2)
        spec.width = va_arg(args.list, int);
    if (spec.precision == -2)
        spec.precision = va_arg(args.list, int);
    switch (spec.code) {
    case '%':
        return sink.Put("%");
    case 'c':
        return sink.Put(Printed(CFormat(spec, "", 'c'), va_arg(args.list, int)));
    case 's': {
        const char* text = va_arg(args.list, const char*);
        return sink.Put(Printed(CFormat(spec, "", 's'), text ? text : ""));
    }
    case 'b':
    case 'B':
    case 'y': {
        const long count = CountOf(spec, args);
        const void* data = va_arg(args.list, const void*);
        if (count < 0 || (count > 0 && !data))
            return VI_ERROR_INV_FMT;
        const std::string bytes = BinaryData(spec, data, count);
        if (spec.code == 'y')
            return sink.Put(bytes);
        if (spec.code == 'B') {
            if (const ViStatus status = sink.Put("#0" + bytes); status != VI_SUCCESS)
                return status;
            return sink.EndOfMessage();
        }
        const std::string length = std::to_string(bytes.size());
        return sink.Put(std::string("#").append(std::to_string(length.size())).append(length).append(bytes));
    }
    case 't':
    case 'T':
    case 'n':
        return VI_ERROR_INV_FMT;  // input codes only
    default:
        break;
    }
    const bool integer = IsInteger(spec.code);
    if (!spec.array) {
        if (integer)
            return sink.Put(PrintInteger(spec, IntegerArgument(spec, args)));
        return sink.Put(PrintReal(spec, va_arg(args.list, double)));
    }
    const long count = CountOf(spec, args);
    const void* data = va_arg(args.list, const void*);
    if (count < 0 || (count > 0 && !data))
        return VI_ERROR_INV_FMT;
    const Element e = ElementOf(spec, false);
    std::string out;
    for (long i = 0; i < count; ++i) {
        if (i)
            out += ',';
        out += integer ? PrintInteger(spec, IntegerElement(data, static_cast<std::size_t>(i), e.size))
                       : PrintReal(spec, RealElement(data, static_cast<std::size_t>(i), e.size));
    }
    return sink.Put(out);
}

}  // namespace

ViStatus FormatPrint(std::string_view format, FormatArguments& args, PrintSink& sink)
{
    std::string literal;
    const auto putLiteral = [&]() -> ViStatus {
        const ViStatus status = literal.empty() ? VI_SUCCESS : sink.Put(literal);
        literal.clear();
        return status;
    };
    for (std::size_t pos = 0; pos < format.size();) {
        const char c = format[pos++];
        if (c == '\n') {
            literal += c;
            if (const ViStatus status = putLiteral(); status != VI_SUCCESS)
                return status;
            if (const ViStatus status = sink.EndOfLine(); status != VI_SUCCESS)
                return status;
            continue;
        }
        if (c != '%') {
            literal += c;
            continue;
        }
        const auto spec = ParseFormatSpec(format, pos, false);
        if (!spec)
            return VI_ERROR_INV_FMT;
        if (const ViStatus status = putLiteral(); status != VI_SUCCESS)
            return status;
        if (const ViStatus status = PrintOne(*spec, args, sink); status != VI_SUCCESS)
            return status;
    }
    return putLiteral();
}

}  // namespace visasim
