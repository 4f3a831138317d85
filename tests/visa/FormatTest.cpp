// The formatted I/O engines on strings: what viPrintf makes of each format
// code and what viScanf reads from a response.
#include "format/FormattedInput.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdint>
#include <functional>
#include <string>

namespace visasim {
namespace {

// Stands in for the device: it gathers the bytes and writes "<END>" wherever a message would end,
// so an expected string shows both the text and its message boundaries.
class Collect : public PrintSink {
public:
    ViStatus Put(std::string_view bytes) override
    {
        text.append(bytes);
        return VI_SUCCESS;
    }
    ViStatus EndOfLine() override
    {
        text += "<END>";
        return VI_SUCCESS;
    }
    // Shares the mark of EndOfLine, so the table can tell where an end falls but not which of the
    // two calls made it.
    ViStatus EndOfMessage() override { return EndOfLine(); }
    std::string text;
};

// status comes before format because va_start needs the last named parameter, and that one may not
// be a reference. va_start and va_end have to stay in this function, around the FormatPrint call
// that consumes the arguments.
std::string Print(ViStatus& status, const char* format, ...)
{
    FormatArguments args;
    va_start(args.list, format);
    Collect sink;
    status = FormatPrint(format, args, sink);
    va_end(args.list);
    return sink.text;
}

// Each row needs its own number and types of variadic arguments, which a plain field cannot hold,
// so print wraps the complete call. status stands last with a default, so that only the failing
// rows have to name it.
struct PrintCase {
    const char* name;
    std::function<std::string(ViStatus&)> print;
    std::string expected;
    ViStatus status = VI_SUCCESS;
};

void PrintTo(const PrintCase& c, std::ostream* out)
{
    *out << c.name;
}

class PrintFormats : public testing::TestWithParam<PrintCase> {};

TEST_P(PrintFormats, GiveTheStandardText)
{
    // 99 is no status that a row expects, so a FormatPrint that left status unset would fail. The
    // call happens inside the first comparison, which must therefore stay ahead of the check on
    // status.
    ViStatus status = 99;
    EXPECT_EQ(GetParam().print(status), GetParam().expected);
    EXPECT_EQ(status, GetParam().status);
}

const std::int16_t kShorts[] = {1, 10, -2};
const std::int32_t kLongs[] = {7, -8};
const float kFloats[] = {1.5f, -0.25f};
const double kDoubles[] = {2.5, 1e-3};
const unsigned char kBytes[] = {'a', '\n', ';'};

// Block headers give the number of length digits, then the length: three shorts are six bytes, so
// "%#hb" starts with "#16", high bytes first. "%3B" writes "#0", which carries no length, so the
// message must end for the reader to find the end of the data. Expected strings with zero bytes
// are built with an explicit size, for example 4 + 1 + 4 = 9 for the raw binary row. A faulty code
// yields no text at all: "abc%" must not let "abc" through.
INSTANTIATE_TEST_SUITE_P(
    Table, PrintFormats,
    testing::Values(
        PrintCase{"integers", [](ViStatus& s) { return Print(s, "ROUT:CLOS (@%d),%+d,%05d,%-3d|", 101, 5, 42, 7); },
                  "ROUT:CLOS (@101),+5,00042,7  |"},
        PrintCase{"hex_octal_unsigned", [](ViStatus& s) { return Print(s, "%x %X %o %u %hx", 255, 255, 8, -1, -1); },
                  "ff FF 10 4294967295 ffff"},
        PrintCase{"sixty_four_bits", [](ViStatus& s) { return Print(s, "%lld %Ld", 1LL << 40, -(1LL << 40)); },
                  "1099511627776 -1099511627776"},
        PrintCase{"reals", [](ViStatus& s) { return Print(s, "%f %.2f %e %g %10.3f", 1.5, 2.345, 1e-3, 0.5, 3.14159); },
                  "1.500000 2.35 1.000000e-03 0.5      3.142"},
        PrintCase{"ieee_number_forms", [](ViStatus& s) { return Print(s, "%@1f %@2f %@3f", 2.6, 2.5, 2500.0); },
                  "3 2.500000 2.500000E+03"},
        PrintCase{"strings_and_characters",
                  [](ViStatus& s) { return Print(s, "%s|%5s|%-5s|%.2s|%c|%%", "abc", "ab", "ab", "abcd", 'x'); },
                  "abc|   ab|ab   |ab|x|%"},
        PrintCase{"width_and_precision_from_arguments", [](ViStatus& s) { return Print(s, "%*.*f", 8, 2, 3.14159); },
                  "    3.14"},
        PrintCase{"comma_arrays",
                  [](ViStatus& s) { return Print(s, "%,3hd;%,#ld;%,2f;%,2lf", kShorts, 2, kLongs, kFloats, kDoubles); },
                  "1,10,-2;7,-8;1.500000,-0.250000;2.500000,0.001000"},
        PrintCase{"definite_blocks", [](ViStatus& s) { return Print(s, "%3b|%#hb", kBytes, 3, kShorts); },
                  std::string("#13a\n;|#16\x00\x01\x00\x0A\xFF\xFE", 16)},
        PrintCase{"indefinite_block_ends_the_message", [](ViStatus& s) { return Print(s, "%3B", kBytes); },
                  "#0a\n;<END>"},
        PrintCase{"raw_binary_either_order", [](ViStatus& s) { return Print(s, "%2hy|%2!olhy", kShorts, kShorts); },
                  std::string("\x00\x01\x00\x0A|\x01\x00\x0A\x00", 9)},
        PrintCase{"line_feed_ends_the_message", [](ViStatus& s) { return Print(s, "*RST\n*CLS"); }, "*RST\n<END>*CLS"},
        PrintCase{"bad_conversion", [](ViStatus& s) { return Print(s, "%q"); }, "", VI_ERROR_INV_FMT},
        PrintCase{"cut_conversion", [](ViStatus& s) { return Print(s, "abc%"); }, "", VI_ERROR_INV_FMT},
        PrintCase{"bad_array_count", [](ViStatus& s) { return Print(s, "%,d", kLongs); }, "", VI_ERROR_INV_FMT},
        PrintCase{"input_code_in_output", [](ViStatus& s) { return Print(s, "%t"); }, "", VI_ERROR_INV_FMT}),
    [](const testing::TestParamInfo<PrintCase>& info) { return std::string(info.param.name); });

// Feeds a fixed string to the scanner with one character of lookahead: Peek shows the next
// character without consuming it and returns false at the end, and Take moves past it.
class Text : public ScanSource {
public:
    explicit Text(std::string text) : m_text(std::move(text)) {}
    bool Peek(char& c) override
    {
        if (m_pos >= m_text.size())
            return false;
        c = m_text[m_pos];
        return true;
    }
    // Does not check for the end, so a successful Peek has to come first.
    void Take() override { ++m_pos; }
    // Shows what a scan left unread. At the very end substr returns an empty string.
    std::string Rest() const { return m_text.substr(m_pos); }

private:
    std::string m_text;
    std::size_t m_pos = 0;
};

// The counterpart of Print for input. The Text is passed by reference so that its position
// survives the call and the test can look at Rest.
ViStatus Scan(Text& in, const char* format, ...)
{
    FormatArguments args;
    va_start(args.list, format);
    const ViStatus status = FormatScan(format, args, in);
    va_end(args.list);
    return status;
}

TEST(ScanFormats, NumbersStringsAndCharacters)
{
    Text in("+0,\"No error\"\n");
    int code = -1;
    char message[32] = "";
    // "%d" accepts the leading plus sign, the comma has to match literally, and "%[^\n]" reads up
    // to the line feed, blanks and quotation marks included.
    ASSERT_EQ(Scan(in, "%d,%[^\n]", &code, message), VI_SUCCESS);
    EXPECT_EQ(code, 0);
    EXPECT_STREQ(message, "\"No error\"");

    Text numbers("  -12 0x1F 17 2.5e3 -0.125 7 word c");
    int i = 0, x = 0, o = 0;
    float f = 0;
    double d = 0;
    std::int16_t h = 0;
    char w[8] = "";
    char c = 0;
    int taken = 0;
    ASSERT_EQ(Scan(numbers, "%d %x %o %f %lf %hd %s %c%n", &i, &x, &o, &f, &d, &h, w, &c, &taken), VI_SUCCESS);
    EXPECT_EQ(i, -12);
    EXPECT_EQ(x, 0x1F);
    EXPECT_EQ(o, 15);
    EXPECT_FLOAT_EQ(f, 2500.0f);
    EXPECT_DOUBLE_EQ(d, -0.125);
    EXPECT_EQ(h, 7);
    EXPECT_STREQ(w, "word");
    EXPECT_EQ(c, 'c') << "a blank in the format skips blanks of the input";
    // "%n" stores the characters consumed so far and reads none itself. The leading blanks count
    // too: 5 up to the end of "-12", 10 after "0x1F", 33 after "word" and 35 after "c".
    EXPECT_EQ(taken, 35);
}

TEST(ScanFormats, CommaArraysStopAtTheirCount)
{
    Text in("0,1,0,1,1\n");
    std::int32_t flags[8] = {};
    // The room in flags on the way in and the number of values found on the way out. The line feed
    // ends the list after five, well short of eight.
    ViInt32 count = 8;
    ASSERT_EQ(Scan(in, "%,#d", &count, flags), VI_SUCCESS);
    EXPECT_EQ(count, 5);
    EXPECT_EQ(flags[1], 1);
    EXPECT_EQ(flags[4], 1);

    Text reals("1.5, 2.5,3.5");
    double values[2] = {};
    ASSERT_EQ(Scan(reals, "%,2lf", values), VI_SUCCESS);
    EXPECT_DOUBLE_EQ(values[1], 2.5);
    // The scan stops after its second value without taking the comma that follows, which leaves
    // the rest for a later conversion. The blank before 2.5 was skipped as part of that number.
    EXPECT_EQ(reals.Rest(), ",3.5");
}

TEST(ScanFormats, BlocksDefiniteAndIndefinite)
{
    // "#16" announces six bytes, taken as three shorts with the high byte first. The 0A among them
    // is data and must not end the read.
    Text in(std::string("#16\x00\x01\x00\x0A\xFF\xFE\n", 11));
    std::int16_t data[4] = {};
    ViInt32 count = 4;
    ASSERT_EQ(Scan(in, "%#hb", &count, data), VI_SUCCESS);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(data[0], 1);
    EXPECT_EQ(data[1], 10);
    EXPECT_EQ(data[2], -2);

    // "#0" gives no length, so the data runs to the end of the message. The closing line feed is
    // the terminator and is not counted, hence 2 and not 3.
    Text open(std::string("#0ab\n", 5));
    unsigned char bytes[8] = {};
    ViInt32 got = 8;
    ASSERT_EQ(Scan(open, "%#b", &got, bytes), VI_SUCCESS);
    EXPECT_EQ(got, 2);
    EXPECT_EQ(bytes[1], 'b');
}

TEST(ScanFormats, TextToTheEndAndSizedStrings)
{
    Text in("CORVANTA,R7316A,0,A.08.00\n");
    char head[9] = "";
    // Goes in as the size of the array with its terminating null, so at most eight characters are
    // stored, and comes back as the number stored: 9 becomes 8. "%t" carries on from the comma and
    // keeps the line feed.
    ViInt32 size = sizeof head;
    char rest[64] = "";
    ASSERT_EQ(Scan(in, "%#s%t", &size, head, rest), VI_SUCCESS);
    EXPECT_EQ(size, 8);
    EXPECT_STREQ(head, "CORVANTA");
    EXPECT_STREQ(rest, ",R7316A,0,A.08.00\n");
}

TEST(ScanFormats, MismatchStopsAndSuppressionSkips)
{
    Text in("12 abc");
    int a = -1, b = -1;
    // "%*d" reads 12 and throws it away without using an argument, so &b belongs to the second
    // "%d". Input that does not fit ends the scan with VI_SUCCESS and leaves b alone, so a caller
    // cannot tell from the status that nothing was stored.
    EXPECT_EQ(Scan(in, "%*d %d", &b), VI_SUCCESS);
    EXPECT_EQ(b, -1) << "abc is no number";
    Text bad("1");
    // A faulty code in the format is an error, in contrast to input that merely fails to match.
    EXPECT_EQ(Scan(bad, "%d%q", &a), VI_ERROR_INV_FMT);
}

}  // namespace
}  // namespace visasim
