#include "model/LabelFileReader.h"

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
