/*
 * Trims, copies and parses the text of card replies, keeping no state. Trim and StripTerminator
 * return views into the text they are given, so that text must outlive the result. ParseErrorReply
 * builds on Trim and ParseInteger, and both parsers answer malformed text with false.
 */
#include "ReplyText.h"

#include <charconv>
#include <cstring>

namespace cvr7316 {
std::string_view Trim(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string_view StripTerminator(std::string_view reply)
{
    // The order matters: the carriage return is last only once the line feed is gone.
    if (!reply.empty() && reply.back() == '\n')
        reply.remove_suffix(1);
    if (!reply.empty() && reply.back() == '\r')
        reply.remove_suffix(1);
    return reply;
}

void CopyBounded(std::string_view text, char* out, std::size_t size)
{
    if (size == 0)
        return;
    const std::size_t n = text.size() < size - 1 ? text.size() : size - 1;
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
}

bool ParseInteger(std::string_view reply, std::int32_t& value)
{
    std::string_view text = Trim(reply);
    // std::from_chars takes a minus sign but no plus.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty())
        return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // For 12x the value is already 12 but end stops at the x, so the result is false; 2147483648
    // fails as out of range.
    return ec == std::errc() && end == text.data() + text.size();
}

bool ParseErrorReply(std::string_view reply, std::int32_t& code, std::string& message)
{
    const std::string_view text = Trim(reply);
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos || !ParseInteger(text.substr(0, comma), code))
        return false;
    const std::string_view rest = Trim(text.substr(comma + 1));
    message.clear();
    // The size test keeps a lone quote from counting as both opening and closing.
    if (rest.size() < 2 || rest.front() != '"' || rest.back() != '"') {
        message.assign(rest);
        return true;
    }
    const std::string_view quoted = rest.substr(1, rest.size() - 2);
    for (std::size_t i = 0; i < quoted.size(); ++i) {
        message.push_back(quoted[i]);
        // Of a doubled quote the first is kept and the second skipped: a""b gives a"b.
        if (quoted[i] == '"' && i + 1 < quoted.size() && quoted[i + 1] == '"')
            ++i;
    }
    return true;
}

}  // namespace cvr7316
