// The driver's reading of the card's replies.
#include <string>

#include <gtest/gtest.h>

#include "ReplyText.h"

namespace {

// For a reply that must be refused, code and message are placeholders and are not compared.
struct ErrorReply {
    const char* reply;
    bool ok;
    std::int32_t code;
    const char* message;
};

class ErrorReplies : public testing::TestWithParam<ErrorReply> {};

TEST_P(ErrorReplies, CodeAndUnquotedMessage)
{
    // Both results start with values that no accepted row expects, so a parser that returns true
    // without writing them fails.
    std::int32_t code = 99;
    std::string message = "stale";
    ASSERT_EQ(cvr7316::ParseErrorReply(GetParam().reply, code, message), GetParam().ok);
    if (GetParam().ok) {
        EXPECT_EQ(code, GetParam().code);
        EXPECT_EQ(message, GetParam().message);
    }
}

// Blanks around the parts and a leading plus are allowed. A doubled quote inside the quotes stands
// for one, and a lone quote is not a pair, so it stays as text. A missing or malformed number
// refuses the reply, as does 99999999999, which exceeds the 32-bit maximum of 2147483647.
INSTANTIATE_TEST_SUITE_P(Table, ErrorReplies,
                         testing::Values(ErrorReply{"-221,\"Settings conflict\"", true, -221, "Settings conflict"},
                                         ErrorReply{"+0,\"No error\"", true, 0, "No error"},
                                         ErrorReply{" -113 , \"Undefined header\"  ", true, -113, "Undefined header"},
                                         ErrorReply{"-100,\"Say \"\"hi\"\"\"", true, -100, "Say \"hi\""},
                                         ErrorReply{"-100,\"\"", true, -100, ""},
                                         ErrorReply{"-100,bare text", true, -100, "bare text"},
                                         ErrorReply{"-100,\"", true, -100, "\""}, ErrorReply{"", false, 0, ""},
                                         ErrorReply{"\"No error\"", false, 0, ""},
                                         ErrorReply{"x1,\"Bad\"", false, 0, ""},
                                         ErrorReply{"99999999999,\"Too big\"", false, 0, ""}));

struct IntegerReply {
    const char* reply;
    bool ok;
    std::int32_t value;
};

class IntegerReplies : public testing::TestWithParam<IntegerReply> {};

// Blanks on either side are skipped, but anything else left after the digits refuses the whole
// reply: " 36   " gives 36, while "4x" does not give 4.
TEST_P(IntegerReplies, WholeReplyIsOneInteger)
{
    std::int32_t value = 99;
    ASSERT_EQ(cvr7316::ParseInteger(GetParam().reply, value), GetParam().ok);
    if (GetParam().ok) {
        EXPECT_EQ(value, GetParam().value);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, IntegerReplies,
                         testing::Values(IntegerReply{"0", true, 0}, IntegerReply{"+4", true, 4},
                                         IntegerReply{"-1", true, -1}, IntegerReply{" 36   ", true, 36},
                                         IntegerReply{"", false, 0}, IntegerReply{"+", false, 0},
                                         IntegerReply{"4x", false, 0}, IntegerReply{"\x7f\x01", false, 0}));

// size counts the whole buffer including the terminator, so at most size - 1 characters of text
// are written.
struct Bounded {
    std::string text;
    std::size_t size;
    std::string written;
};

class BoundedCopies : public testing::TestWithParam<Bounded> {};

TEST_P(BoundedCopies, CutAndTerminated)
{
    // Four bytes beyond the stated size act as a canary for the last check.
    std::string buffer(GetParam().size + 4, 'Z');
    cvr7316::CopyBounded(GetParam().text, buffer.data(), GetParam().size);
    // The terminator is made part of the expected string, so the comparison also proves that it
    // was written right after the text.
    const std::string expected = GetParam().written + std::string(1, '\0');
    EXPECT_EQ(buffer.substr(0, expected.size()), expected);
    EXPECT_EQ(buffer.substr(GetParam().size), "ZZZZ") << "nothing written past the buffer";
}

// The rows sit around the limit of 256: 255 characters fit exactly, and 256 lose their last one. A
// buffer of size 1 has room for the terminator alone.
INSTANTIATE_TEST_SUITE_P(Table, BoundedCopies,
                         testing::Values(Bounded{"", 256, ""}, Bounded{"abc", 256, "abc"},
                                         Bounded{std::string(255, 'a'), 256, std::string(255, 'a')},
                                         Bounded{std::string(256, 'a'), 256, std::string(255, 'a')},
                                         Bounded{std::string(900, 'a'), 256, std::string(255, 'a')},
                                         Bounded{"abc", 1, ""}));

// Both "\n" and "\r\n" go, but blanks in front of them belong to the reply and stay.
TEST(StripTerminator, RemovesOnlyTheLineEnd)
{
    EXPECT_EQ(cvr7316::StripTerminator("1,0\n"), "1,0");
    EXPECT_EQ(cvr7316::StripTerminator("1,0\r\n"), "1,0");
    EXPECT_EQ(cvr7316::StripTerminator("1,0  \n"), "1,0  ");
    EXPECT_EQ(cvr7316::StripTerminator("1,0"), "1,0");
    EXPECT_EQ(cvr7316::StripTerminator("\n"), "");
}

}  // namespace
