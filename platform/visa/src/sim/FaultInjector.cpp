#include "sim/FaultInjector.h"

#include "sim/RelayCard.h"

#include <algorithm>
#include <cctype>

namespace visasim {
namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (prefix.size() > text.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(text[i])) != std::toupper(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

std::string_view TrimFront(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    return text;
}

}  // namespace

// fail_open
ViStatus FaultInjector::OpenStatus() const
{
    return m_faults.failOpen ? VI_ERROR_RSRC_NFOUND : VI_SUCCESS;
}

// timeout_write (the n-th write over the instrument's life, refused ones
// counted too) and timeout_on (the whole message, leading blanks aside).
bool FaultInjector::WriteTimesOut(std::string_view message)
{
    ++m_writes;
    if (m_faults.timeoutWrite == m_writes)
        return true;
    return m_faults.timeoutOn && StartsWithNoCase(TrimFront(message), *m_faults.timeoutOn);
}

// timeout_read
bool FaultInjector::ReadTimesOut()
{
    return ++m_reads == m_faults.timeoutRead;
}

// error_on: each command of a message on its own.
const QueuedError* FaultInjector::ErrorInsteadOf(std::string_view command) const
{
    if (m_faults.errorOn && StartsWithNoCase(command, m_faults.errorOn->prefix))
        return &m_faults.errorOn->error;
    return nullptr;
}

// garble: the whole message, as timeout_on.
bool FaultInjector::GarblesRepliesTo(std::string_view message) const
{
    return m_faults.garble && (*m_faults.garble == "*" || StartsWithNoCase(TrimFront(message), *m_faults.garble));
}

// garble, then reply_pad (plain blanks), then the line feed unless no_term.
std::string FaultInjector::FormReply(std::string text, bool garbled) const
{
    if (garbled)  // high bytes, so no reply can pass for a real one
        for (char& c : text)
            c = static_cast<char>((static_cast<unsigned char>(c) ^ 0x5A) | 0x80);
    if (text.size() < m_faults.replyPad)
        text.resize(m_faults.replyPad, ' ');
    if (!m_faults.noTerm)
        text += '\n';
    return text;
}

// none and never_none: the answers a card search reads.
std::string FaultInjector::CardTypeReply(const std::string* card, const std::string& another) const
{
    if (m_faults.none)
        return "NONE";
    if (card)
        return *card;
    return m_faults.neverNone ? another : "NONE";
}

// attr_fail
std::optional<ViStatus> FaultInjector::AttributeFault(ViAttr attribute) const
{
    const auto& failing = m_faults.attrFail;
    if (std::find(failing.begin(), failing.end(), attribute) != failing.end())
        return VI_ERROR_NSUP_ATTR;
    return std::nullopt;
}

// stuck: the card holds them (RelayCard::SetStates).
std::uint64_t FaultInjector::StuckRelays(int cardNumber) const
{
    return RelayCard::Bits(m_faults.stuck.channels, cardNumber);
}

}  // namespace visasim
