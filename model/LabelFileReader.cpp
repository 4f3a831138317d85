#include "model/LabelFileReader.h"

#include <algorithm>
#include <utility>

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsPrintable(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x20 && u <= 0x7E;
}

// A byte of the file in a message: as it is when printable, else \xNN, so
// a crafted file cannot put terminal escapes on standard error.
void AppendEscaped(std::string& out, char c)
{
    static constexpr char kHex[] = "0123456789abcdef";
    const auto u = static_cast<unsigned char>(c);
    if (IsPrintable(c)) {
        out += c;
    } else {
        out += "\\x";
        out += kHex[u >> 4];
        out += kHex[u & 0xF];
    }
}

}  // namespace

LabelFileReader::LabelFileReader(ChannelLabelTable& labels, std::string addressText)
    : m_labels(labels), m_address(std::move(addressText))
{
}

void LabelFileReader::Feed(std::string_view bytes)
{
    for (char c : bytes)
        Feed(c);
}

void LabelFileReader::Feed(char c)
{
    WatchExclude(c);
    // A newline ends whatever the line was doing. A single slash is an
    // ordinary character and has been handled as one by the time a second
    // slash makes the rest of the line a comment.
    const bool secondSlash = c == '/' && m_afterSlash;
    m_afterSlash = c == '/';
    if (c == '\n') {
        m_afterSlash = false;
        m_state = kBetween;
    }
    if (secondSlash)
        IgnoreRestOfLine();
    if (m_state == kRestOfLineIgnored)
        return;

    switch (m_state) {
    case kBetween:
        if ((c == 'C' || c == 'c') && !m_skipping) {
            m_state = kAfterC;
        } else if (c == '[') {
            m_nameLength = 0;
            m_state = kSectionName;
        }
        break;
    case kAfterC:
        Keyword(c, 'H', kAfterCH);
        break;
    case kAfterCH:
        Keyword(c, 'A', kAfterCHA);
        break;
    case kAfterCHA:
        Keyword(c, 'N', kFirstDigit);
        break;
    case kFirstDigit:
        if (IsDigit(c)) {
            m_channel = c - '0';
            m_state = kOneDigit;
        }
        break;
    case kOneDigit:
        if (IsDigit(c)) {
            m_channel = m_channel * 10 + (c - '0');
            m_state = kTwoDigits;
            if (m_channel >= int(kChannelCount))
                IgnoreRestOfLine();
        } else if (c == '[') {
            OpenDefinition();
        }
        break;
    case kTwoDigits:
        if (c == '[')
            OpenDefinition();
        break;
    case kCommon:
    case kNormallyClosed:
    case kNormallyOpen:
        LabelChar(c);
        break;
    case kSectionName:
        if (c == ']') {
            EndSection();
            IgnoreRestOfLine();
        } else if (c != ' ' && m_nameLength < kMaxSectionChars) {
            m_name[m_nameLength++] = c;
        }
        break;
    case kRestOfLineIgnored:
        break;
    }
}

void LabelFileReader::Finish()
{
    WatchExclude('\n');
}

namespace {

constexpr std::string_view kExcludeKeyword = "EXCLUDE";
constexpr std::size_t kMaxQuoted = 60;  // of a line, in a message

bool IsLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

void LabelFileReader::WatchExclude(char c)
{
    if (c == '\n') {
        if (m_ex == kExBeforeList || m_ex == kExNumber || m_ex == kExAfterNumber)
            ExcludeProblem("the list has no closing ]");
        ++m_line;
        m_ex = kExLineStart;
        m_exText.clear();
        // A section header on the line before has taken effect by now.
        m_exLineSkipped = m_skipping;
        return;
    }
    if (m_ex == kExNone)
        return;
    if (m_exText.size() < kMaxQuoted)
        AppendEscaped(m_exText, c);
    const bool blank = c == ' ' || c == '\t';
    switch (m_ex) {
    case kExLineStart:
        if (blank)
            m_exText.clear();
        else if (c == 'E' || c == 'e')
            m_ex = kExKeyword, m_exMatched = 1;
        else
            m_ex = kExNone;
        break;
    case kExKeyword:
        if ((c & ~0x20) != kExcludeKeyword[m_exMatched])
            m_ex = kExNone;
        else if (++m_exMatched == kExcludeKeyword.size())
            m_ex = kExBeforeList;
        break;
    case kExBeforeList:
        if (c == '[') {
            m_ex = kExNumber;
            m_exNumber = -1;
            m_exChannels.reset();
        } else if (m_exText.size() == kExcludeKeyword.size() + 1 && (IsLetter(c) || IsDigit(c) || c == '_')) {
            m_ex = kExNone;  // a longer word (EXCLUDED), not the keyword
        } else if (!blank) {
            ExcludeProblem("EXCLUDE must be followed by [");
        }
        break;
    case kExNumber:
    case kExAfterNumber:
        if (IsDigit(c) && m_ex == kExNumber) {
            m_exNumber = std::min((m_exNumber < 0 ? 0 : m_exNumber) * 10 + (c - '0'), 1000);
        } else if (blank) {
            if (m_exNumber >= 0)
                m_ex = kExAfterNumber;
        } else if (c == ',' || c == ']') {
            ExcludeNumberEnds();
            if (m_ex != kExNone && c == ']')
                ExcludeEnds();
            else if (m_ex != kExNone)
                m_ex = kExNumber;
        } else {
            ExcludeProblem("a channel number (0-63) or a comma was expected");
        }
        break;
    case kExNone:
        break;
    }
}

void LabelFileReader::ExcludeNumberEnds()
{
    if (m_exNumber < 0)
        ExcludeProblem("a channel number (0-63) is missing");
    else if (m_exNumber >= kChannelCount)
        ExcludeProblem(std::to_string(m_exNumber) + " is not a channel (0-63)");
    else
        m_exChannels.set(std::size_t(m_exNumber));
    m_exNumber = -1;
}

void LabelFileReader::ExcludeEnds()
{
    m_ex = kExNone;
    if (m_exLineSkipped)
        return;
    if (m_exChannels.count() < 2)
        ExcludeProblem("an interlock needs at least two channels");
    else
        m_interlocks.push_back({m_exChannels, m_line});
}

void LabelFileReader::ExcludeProblem(std::string what)
{
    m_ex = kExNone;
    if (!m_exLineSkipped)
        m_problems.push_back({m_line, m_exText + ": " + what});
}

void LabelFileReader::Keyword(char c, char upper, State next)
{
    if (c == upper || c == upper - 'A' + 'a') {
        m_state = next;
    } else {
        m_state = kBetween;
        IgnoreRestOfLine();
    }
}

void LabelFileReader::OpenDefinition()
{
    // The channel is below 64 here: a number of 64 or more has already made
    // the rest of its line ignored.
    ChannelLabels& ch = m_labels[std::size_t(m_channel)];
    ch.com[kMaxLabelChars] = '\0';
    ch.nc[kMaxLabelChars] = '\0';
    ch.no[kMaxLabelChars] = '\0';
    m_index = 0;
    m_state = kCommon;
}

char* LabelFileReader::CurrentLabel()
{
    ChannelLabels& ch = m_labels[std::size_t(m_channel)];
    switch (m_state) {
    case kCommon:
        return ch.com;
    case kNormallyClosed:
        return ch.nc;
    default:
        return ch.no;
    }
}

void LabelFileReader::LabelChar(char c)
{
    if (c == '|' || c == ']') {
        // The stored characters are already NUL-terminated; an empty label
        // leaves the field as it was.
        m_index = 0;
        if (c == ']' || m_state == kNormallyOpen)
            IgnoreRestOfLine();  // the definition is complete
        else
            m_state = m_state == kCommon ? kNormallyClosed : kNormallyOpen;
        return;
    }
    if (IsPrintable(c) && m_index < kMaxLabelChars && !(m_index == 0 && c == ' ')) {
        char* label = CurrentLabel();
        label[m_index++] = c;
        label[m_index] = '\0';  // m_index <= 7: the field's last byte at most
    }
}

void LabelFileReader::EndSection()
{
    // The definitions that follow apply if the address begins with the name;
    // an empty name begins every address.
    const std::string_view name(m_name, m_nameLength);
    m_skipping = !std::string_view(m_address).starts_with(name);
}
