/*
 * Exchanges SCPI text with one instrument through the bound VISA functions. The calls are layered:
 * Query sends with Write and gathers the reply in chunks, QueryInteger parses that reply, and
 * CheckErrors uses QueryInteger to look at the status byte. None of them takes the session's
 * mutex, so the caller holds it for the whole exchange. A status below VI_SUCCESS is a failure and
 * is passed up unchanged.
 */
#include "CardSession.h"

#include "ReplyText.h"
#include "cvr7316/cvr7316.h"

namespace cvr7316 {
namespace {

// Status byte bit set while the error queue holds entries.
constexpr std::int32_t kErrorQueueBit = 4;
// What a reply may keep; the longest any caller takes is 255 characters.
constexpr std::size_t kReplyKeep = 4096;
// A reply that never ends is abandoned after this many bytes.
constexpr std::size_t kReplyDrainLimit = 1 << 20;

}  // namespace

CardSession::CardSession(const VisaApi& visa, ViSession rm, ViSession instr) : m_visa(visa), m_rm(rm), m_instr(instr) {}

CardSession::~CardSession()
{
    CloseAll();
}

ViStatus CardSession::CloseAll()
{
    if (!m_open)
        return VI_SUCCESS;
    // Cleared before closing, so the destructor after an explicit close finds nothing left to do.
    m_open = false;
    const ViStatus status = m_visa.Close(m_instr);
    m_visa.Close(m_rm);
    return status;
}

ViStatus CardSession::SetTimeout(ViInt32 ms)
{
    // The attribute is unsigned, so a negative time would become a huge one. The status names
    // parameter 2, the place of timeOut in cvr7316_timeOut.
    if (ms < 0)
        return CVR7316_ERROR_PARAMETER1 + 1;
    return m_visa.SetAttribute(m_instr, VI_ATTR_TMO_VALUE, ViAttrState(ms));
}

ViStatus CardSession::Write(std::string_view command)
{
    std::string message(command);
    message.push_back('\n');
    ViUInt32 written = 0;
    return m_visa.Write(m_instr, reinterpret_cast<ViConstBuf>(message.data()), ViUInt32(message.size()), &written);
}

ViStatus CardSession::Query(std::string_view command, std::string& reply)
{
    reply.clear();
    ViStatus status = Write(command);
    if (status < VI_SUCCESS)
        return status;
    ViByte chunk[CVR7316_TEXT_LEN];
    std::size_t drained = 0;
    do {
        ViUInt32 got = 0;
        status = m_visa.Read(m_instr, chunk, ViUInt32(sizeof chunk), &got);
        if (status < VI_SUCCESS)
            return status;
        if (got > sizeof chunk)
            got = ViUInt32(sizeof chunk);
        // Sixteen full chunks of 256 bytes fill the 4096 kept; room is then 0, and reading goes on
        // only so that the rest is not taken for the next query's reply.
        const std::size_t room = kReplyKeep - reply.size();
        reply.append(reinterpret_cast<const char*>(chunk), got < room ? got : room);
        drained += got;
    } while (status == VI_SUCCESS_MAX_CNT && drained < kReplyDrainLimit);
    reply.resize(StripTerminator(reply).size());
    return VI_SUCCESS;
}

ViStatus CardSession::QueryInteger(std::string_view command, std::int32_t& value)
{
    std::string reply;
    const ViStatus status = Query(command, reply);
    if (status < VI_SUCCESS)
        return status;
    return ParseInteger(reply, value) ? VI_SUCCESS : CVR7316_ERROR_INV_RESPONSE;
}

ViStatus CardSession::CheckErrors(ViStatus status)
{
    if (status < VI_SUCCESS || !m_errorQueryDetect)
        return status;
    std::int32_t stb = 0;
    const ViStatus query = QueryInteger("*STB?", stb);
    if (query < VI_SUCCESS)
        return query;
    // A status byte of 20 (16 + 4) has the bit set; 16 does not.
    return (stb & kErrorQueueBit) ? INSTR_ERROR_STATUS : status;
}

ViStatus CardSession::Clear()
{
    return m_visa.Clear(m_instr);
}

}  // namespace cvr7316
