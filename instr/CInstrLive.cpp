/*
 * Binds the driver's entry points once, in the constructor, and turns card operations into calls
 * on the attached session. Operations that may raise go through Require, which rejects an unbound
 * entry point, and Record, which keeps the status and throws on a negative one. ErrorQuery stores
 * its status without Record, so a caller handling a failure can drain the error queue without a
 * second exception from it.
 */
#include "instr/CInstrLive.h"

#include <array>

#include "framework/UserException.h"
#include "instr/ChannelText.h"
#include "visa/visa.h"
#include "res/Strings.h"

namespace {

using TextBuffer = std::array<ViChar, CVR7316_TEXT_LEN>;

// The driver's text, even from a driver that forgot the final NUL.
std::string TextOf(TextBuffer& buffer)
{
    buffer.back() = '\0';
    return buffer.data();
}

constexpr int kFirstCard = 1;
constexpr int kLastCard = 99;

}  // namespace

CInstrLive::CInstrLive(ViSession session, std::unique_ptr<fw::DynamicLibrary> driver, const ConnectionInfo& conn,
                       fw::UserInterface& ui)
    : m_driver(std::move(driver)), m_conn(conn), m_ui(ui)
{
    Attach(session);
    const fw::DynamicLibrary& lib = *m_driver;
    // Each pointer type is taken from the driver header's own declaration, so pointer and
    // prototype cannot drift apart.
    m_routClos = lib.Bind<decltype(m_routClos)>("cvr7316_routClos");
    m_routOpen = lib.Bind<decltype(m_routOpen)>("cvr7316_routOpen");
    m_routOpenList = lib.Bind<decltype(m_routOpenList)>("cvr7316_routOpenList");
    m_routClosListQ = lib.Bind<decltype(m_routClosListQ)>("cvr7316_routClosList_Q");
    m_systCtypQ = lib.Bind<decltype(m_systCtypQ)>("cvr7316_systCtyp_Q");
    m_errorQuery = lib.Bind<decltype(m_errorQuery)>("cvr7316_error_query");
    m_selfTest = lib.Bind<decltype(m_selfTest)>("cvr7316_self_test");
    m_readStatusByteQ = lib.Bind<decltype(m_readStatusByteQ)>("cvr7316_readStatusByte_Q");
    m_opcQ = lib.Bind<decltype(m_opcQ)>("cvr7316_opc_Q");
    m_dcl = lib.Bind<decltype(m_dcl)>("cvr7316_dcl");
    m_close = lib.Bind<decltype(m_close)>("cvr7316_close");
}

// The body runs before any member is destroyed, so m_driver still holds the library while this
// call is made.
CInstrLive::~CInstrLive()
{
    if (m_close)
        m_close(Session());
}

ViStatus CInstrLive::Record(ViStatus status)
{
    // Stored before the throw: the exception carries no status, so a catcher has to read it
    // through GetLastStatus. Zero and positive values, the VISA warnings, are returned to the
    // caller.
    m_lastStatus = status;
    if (status < VI_SUCCESS)
        throw fw::CUserException();
    return status;
}

template <class Fn>
Fn CInstrLive::Require(Fn fn)
{
    // Record throws here because the code is negative, so the return below is reached only with a
    // usable pointer.
    if (!fn)
        Record(VI_ERROR_NSUP_OPER);
    return fn;
}

void CInstrLive::SelfTest(std::string& text)
{
    text.clear();
    ViInt16 result = 0;
    TextBuffer message{};
    // A raise leaves the text empty, as cleared above. On success, result 0 with message "OK"
    // gives "0, OK".
    Record(Require(m_selfTest)(Session(), &result, message.data()));
    text = std::to_string(result) + ", " + TextOf(message);
}

std::int16_t CInstrLive::QueryOpc()
{
    ViInt16 flag = 0;
    Record(Require(m_opcQ)(Session(), &flag));
    return flag;
}

void CInstrLive::DeviceClear()
{
    if (m_dcl)
        m_dcl(Session());
}

void CInstrLive::Close()
{
    if (m_close)
        m_close(Session());
}

std::int16_t CInstrLive::ReadStatusByte()
{
    ViInt16 value = 0;
    Record(Require(m_readStatusByteQ)(Session(), &value));
    return value;
}

void CInstrLive::ErrorQuery(std::int32_t& code, std::string& message)
{
    message.clear();
    code = 0;
    if (!m_errorQuery) {
        m_lastStatus = VI_ERROR_NSUP_OPER;
        return;
    }
    ViInt32 driverCode = 0;
    TextBuffer text{};
    m_lastStatus = m_errorQuery(Session(), &driverCode, text.data());
    code = driverCode;
    message = TextOf(text);
    // Only a time-out shows a box here; other failures are left in m_lastStatus. DeviceClear does
    // not change m_lastStatus, so the caller still sees the time-out and can stop its loop.
    if (m_lastStatus == VI_ERROR_TMO) {
        DeviceClear();
        m_ui.MessageBox(res::LoadString(res::IDS_TIMEOUT));
    }
}

std::string CInstrLive::GetAddressText()
{
    m_strText = m_conn.m_strAddress;
    return m_strText;
}

std::string CInstrLive::GetLabelFileName()
{
    m_strText = m_conn.m_strLabelFile;
    return m_strText;
}

std::int32_t CInstrLive::OpenChannel(std::int32_t channel)
{
    return Record(Require(m_routOpen)(Session(), channel));
}

std::int32_t CInstrLive::OpenChannelList(const std::string& list)
{
    std::string text = list;  // the driver takes a writable text
    return Record(Require(m_routOpenList)(Session(), text.data()));
}

std::int32_t CInstrLive::CloseChannel(std::int32_t channel)
{
    return Record(Require(m_routClos)(Session(), channel));
}

void CInstrLive::QueryClosedChannels(std::string& text)
{
    text.clear();
    const std::int16_t card = GetCardNumber();
    // A card number outside 1 to 99 returns with empty text, no driver call and the last status
    // unchanged. ParseClosedFlags then refuses the empty text as too short.
    if (card < kFirstCard || card > kLastCard)
        return;
    std::string list = WholeCardList(card);
    TextBuffer reply{};
    const ViStatus status = Require(m_routClosListQ)(Session(), list.data(), reply.data());
    text = TextOf(reply);  // kept when the call raises, as the driver wrote it
    Record(status);
}

void CInstrLive::QueryCardType(std::int16_t card, std::string& text)
{
    text.clear();
    TextBuffer reply{};
    const ViStatus status = Require(m_systCtypQ)(Session(), card, reply.data());
    // The card choice still judges the reply of a call that left errors
    // queued, so the text is handed over before the status raises.
    text = TextOf(reply);
    Record(status);
}
