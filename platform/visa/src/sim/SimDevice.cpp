/*
 * Simulates one bench resource: it runs SCPI messages against relay cards, an error queue and
 * status registers, and exposes a card's relays through 16-bit registers as well. Write splits a
 * message, lets the fault injector replace commands or form replies, passes the rest to Execute,
 * and joins the answers into one reply per program message. Helpers such as Execute, QueueError
 * and ReadRegister16 take no lock themselves, so public methods hold m_mutex when they call them.
 * A service request that arises during a write is signalled with the mutex released. An echo
 * resource hands messages, status and clearing to its EchoInstrument instead.
 */
#include "sim/SimDevice.h"

#include "sim/ChannelList.h"
#include "visa/visa.h"

#include <algorithm>
#include <cstdlib>

namespace visasim {
namespace {

// The card's A16 register page (offsets from its base, 16-bit registers,
// byte 0 of a register being its high byte as on the VXI bus).
constexpr std::uint32_t kPageSize = 0x40;
constexpr std::uint32_t kRegId = 0x00;
constexpr std::uint32_t kRegDeviceType = 0x02;
constexpr std::uint32_t kRegStatus = 0x04;
constexpr std::uint32_t kRegRelayFirst = 0x08;  // four registers, relays 0-15 ... 48-63
constexpr std::uint32_t kRegRelayLast = 0x0E;
constexpr std::uint32_t kRegScratch = 0x10;
constexpr std::uint16_t kIdClassA16 = 0xF000;  // register-based device, A16 only
constexpr std::uint16_t kStatusReadyPassed = 0x000C;
constexpr std::uint16_t kControlReset = 0x0001;

constexpr int kUndefinedHeader = -113;
constexpr int kIllegalValue = -224;
const char* const kUndefinedHeaderText = "Undefined header";
const char* const kIllegalValueText = "Illegal parameter value";

}  // namespace

SimDevice::SimDevice(BenchResource config)
    : m_config(std::move(config)), m_name(m_config.name.Canonical()), m_faults(m_config.faults)
{
    // One list of closed channels serves all cards of the resource; Bits picks out those with this
    // card number.
    const auto addCard = [this](int number) {
        m_cards.emplace_back(number, RelayCard::Bits(m_config.closed.channels, number), m_faults.StuckRelays(number));
    };
    if (m_config.kind == DeviceKind::R7316)
        addCard(m_config.cardNumber);
    // Only entries marked r7316 get a RelayCard; the others stay in m_config.cards, where CardType
    // still finds them.
    if (m_config.kind == DeviceKind::Switchbox)
        for (const auto& [number, card] : m_config.cards)
            if (card.r7316)
                addCard(number);
    // Going through QueueError makes start-up errors set their event bits and respect the queue
    // limit.
    for (const QueuedError& e : m_faults.ErrorsAtStart())
        QueueError(e.code, e.message);
    if (m_config.kind == DeviceKind::Echo)
        m_echo = std::make_unique<EchoInstrument>(m_config.idn);
}

std::optional<std::string> SimDevice::AwaitLateReply(std::chrono::steady_clock::time_point deadline)
{
    return m_echo ? m_echo->AwaitLateReply(deadline) : std::nullopt;
}

void SimDevice::Clear()
{
    if (m_echo)
        m_echo->Clear();
}

ViStatus SimDevice::Open()
{
    return m_faults.OpenStatus();
}

SimDevice::WriteResult SimDevice::Write(std::string_view message)
{
    std::unique_lock lock(m_mutex);
    // Asked before anything is executed, so a write that times out leaves cards, error queue and
    // status untouched.
    if (m_faults.WriteTimesOut(message))
        return {true, {}};
    if (m_echo)
        return {false, m_echo->Write(message)};

    // Decided once for the whole message, so all replies of one write share the same choice.
    const bool garbled = m_faults.GarblesRepliesTo(message);
    WriteResult result;
    for (const std::string_view program : SplitProgramMessages(message)) {
        std::string reply;
        for (const ScpiCommand& cmd : SplitMessage(program)) {
            // The configured error takes the command's place: the command is not executed and
            // gives no answer, while those after it still run.
            if (const QueuedError* error = m_faults.ErrorInsteadOf(cmd.text)) {
                QueueError(error->code, error->message);
                continue;
            }
            if (auto answer = Execute(cmd))
                reply += (reply.empty() ? "" : ";") + *answer;
        }
        // Replies are laid end to end and replyEnds keeps where each one stops: formed replies of
        // 5 and 3 bytes give 5 and 8. A program message without an answer adds no entry.
        if (!reply.empty()) {
            result.reply += m_faults.FormReply(std::move(reply), garbled);
            result.replyEnds.push_back(result.reply.size());
        }
    }
    // Checked once after the whole message, so several errors in it lead to at most one handler
    // call.
    CallOutside(lock, ServiceRequestIfRaised());
    return result;
}

bool SimDevice::ReadTimesOut()
{
    std::lock_guard lock(m_mutex);
    return m_faults.ReadTimesOut();
}

std::uint8_t SimDevice::StatusByte(bool serialPoll)
{
    if (m_echo)
        return m_echo->StatusByte(serialPoll);
    std::lock_guard lock(m_mutex);
    return serialPoll ? m_status.SerialPoll(!m_errors.empty()) : m_status.Summary(!m_errors.empty());
}

void SimDevice::Trigger()
{
    std::lock_guard lock(m_mutex);
    ++m_triggers;
}

ViStatus SimDevice::ControlRen(ViUInt16 mode)
{
    const auto type = m_config.name.intfType;
    // Remote enable is a GPIB line, so other interface types are refused before the mode is looked
    // at.
    if (type != VI_INTF_GPIB && type != VI_INTF_GPIB_VXI)
        return VI_ERROR_NSUP_OPER;
    std::lock_guard lock(m_mutex);
    switch (mode) {
    case VI_GPIB_REN_DEASSERT:
    case VI_GPIB_REN_DEASSERT_GTL:
    case VI_GPIB_REN_ADDRESS_GTL:
        m_remote = RemoteState::Local;
        return VI_SUCCESS;
    case VI_GPIB_REN_ASSERT:
        return VI_SUCCESS;  // REN alone does not address the device
    case VI_GPIB_REN_ASSERT_ADDRESS:
        // Lockout stays in force here; it ends only through one of the modes that return to Local.
        if (m_remote == RemoteState::Local)
            m_remote = RemoteState::Remote;
        return VI_SUCCESS;
    case VI_GPIB_REN_ASSERT_LLO:
    case VI_GPIB_REN_ASSERT_ADDRESS_LLO:
        m_remote = RemoteState::Lockout;
        return VI_SUCCESS;
    default:
        return VI_ERROR_INV_MODE;
    }
}

void SimDevice::SetServiceRequestHandler(std::function<void()> handler)
{
    // Must come before the move below, after which the contents of handler can no longer be relied
    // on.
    if (m_echo)  // the echo instrument requests service on its own thread
        m_echo->SetServiceRequestHandler(handler);
    std::lock_guard lock(m_mutex);
    m_serviceRequest = std::move(handler);
}

unsigned long SimDevice::Triggers()
{
    std::lock_guard lock(m_mutex);
    return m_triggers;
}

SimDevice::RemoteState SimDevice::Remote()
{
    std::lock_guard lock(m_mutex);
    return m_remote;
}

std::function<void()> SimDevice::ServiceRequestIfRaised()
{
    // An empty function means there is nothing to call, either because no request arose or because
    // no handler is set; CallOutside accepts both.
    return m_status.Update(!m_errors.empty()) ? m_serviceRequest : std::function<void()>();
}

// The mutex is released so that the handler may call back into this device without deadlock. The
// handler has to be a copy, since m_serviceRequest can be replaced meanwhile. The lock is held
// again on return.
void SimDevice::CallOutside(std::unique_lock<std::mutex>& lock, const std::function<void()>& handler)
{
    if (!handler)
        return;
    lock.unlock();
    handler();
    lock.lock();
}

// Tries the known headers in turn. An empty optional means the command has no answer, which is not
// the same as an empty answer. A header that matches nothing, including a card command sent to a
// plain instrument, queues -113.
std::optional<std::string> SimDevice::Execute(const ScpiCommand& cmd)
{
    const std::string& h = cmd.header;
    const bool withCards = m_config.kind != DeviceKind::Instrument;
    if (HeaderMatches(h, "*IDN?"))
        return m_config.idn;
    if (HeaderMatches(h, "*RST")) {
        for (RelayCard& card : m_cards)
            card.Reset();
        return std::nullopt;
    }
    if (HeaderMatches(h, "*CLS")) {
        m_errors.clear();
        m_status.ClearEvents();
        return std::nullopt;
    }
    if (HeaderMatches(h, "*ESE") || HeaderMatches(h, "*SRE")) {
        char* end = nullptr;
        const long mask = std::strtol(cmd.arguments.c_str(), &end, 10);
        // The number must use up the whole argument, so "32x" is refused, as are an empty argument
        // and 256; the old mask then stays.
        if (cmd.arguments.empty() || *end != '\0' || mask < 0 || mask > 255) {
            QueueError(kIllegalValue, kIllegalValueText);
            return std::nullopt;
        }
        if (HeaderMatches(h, "*ESE"))
            m_status.SetEventEnable(static_cast<std::uint8_t>(mask));
        else
            m_status.SetServiceEnable(static_cast<std::uint8_t>(mask));
        return std::nullopt;
    }
    if (HeaderMatches(h, "*ESE?"))
        return std::to_string(m_status.EventEnable());
    if (HeaderMatches(h, "*SRE?"))
        return std::to_string(m_status.ServiceEnable());
    if (HeaderMatches(h, "*ESR?"))
        return std::to_string(m_status.TakeEvents());
    if (HeaderMatches(h, "*TRG")) {
        ++m_triggers;
        return std::nullopt;
    }
    if (HeaderMatches(h, "TRIGger:COUNt?"))
        return std::to_string(m_triggers);
    if (HeaderMatches(h, "MEMory:DATA")) {
        // Taken from data, not arguments, because trimming could cut off block bytes that look
        // like blanks.
        m_memory = cmd.data;
        return std::nullopt;
    }
    if (HeaderMatches(h, "MEMory:DATA?"))
        return m_memory;
    if (HeaderMatches(h, "*TST?"))
        return "0";
    if (HeaderMatches(h, "*OPC?"))
        return "1";
    if (HeaderMatches(h, "*OPC")) {
        m_status.SetEvents(StatusRegisters::kOperationComplete);
        return std::nullopt;
    }
    if (HeaderMatches(h, "*STB?"))
        return std::to_string(m_status.Summary(!m_errors.empty()));
    if (HeaderMatches(h, "SYSTem:ERRor?") || HeaderMatches(h, "SYSTem:ERRor:NEXT?"))
        return NextError();
    if (withCards && HeaderMatches(h, "SYSTem:CTYPe?"))
        return CardType(cmd);
    if (withCards && HeaderMatches(h, "ROUTe:CLOSe"))
        return Route(cmd, true);
    if (withCards && HeaderMatches(h, "ROUTe:OPEN"))
        return Route(cmd, false);
    if (withCards && (HeaderMatches(h, "ROUTe:CLOSe?") || HeaderMatches(h, "ROUTe:OPEN?")))
        return QueryRoute(cmd);
    QueueError(kUndefinedHeader, kUndefinedHeaderText);
    return std::nullopt;
}

// The whole list is checked before any relay moves.
std::optional<std::string> SimDevice::Route(const ScpiCommand& cmd, bool close)
{
    const auto channels = ParseChannelList(cmd.arguments);
    if (!channels ||
        std::any_of(channels->begin(), channels->end(), [&](const Channel& c) { return !FindCard(c.card); })) {
        QueueError(kIllegalValue, kIllegalValueText);
        return std::nullopt;
    }
    // FindCard cannot return null here, since the check above covered each channel. A channel
    // listed twice counts at most one cycle, as the second Set changes nothing.
    for (const Channel& c : *channels)
        FindCard(c.card)->Set(c.index, close);
    return std::nullopt;
}

std::optional<std::string> SimDevice::QueryRoute(const ScpiCommand& cmd)
{
    const bool askClosed = HeaderMatches(cmd.header, "ROUTe:CLOSe?");
    const auto channels = ParseChannelList(cmd.arguments);
    if (!channels ||
        std::any_of(channels->begin(), channels->end(), [&](const Channel& c) { return !FindCard(c.card); })) {
        QueueError(kIllegalValue, kIllegalValueText);
        return std::nullopt;
    }
    std::string flags;
    for (const Channel& c : *channels) {
        if (!flags.empty())
            flags += ',';
        // For ROUTe:OPEN? the test is reversed: an open relay gives IsClosed false, which equals
        // askClosed false, hence '1'.
        flags += FindCard(c.card)->IsClosed(c.index) == askClosed ? '1' : '0';
    }
    return flags;
}

// Unlike the routing commands it answers even when the number is bad: "NONE", besides queueing
// -224.
std::string SimDevice::CardType(const ScpiCommand& cmd)
{
    char* end = nullptr;
    const long number = std::strtol(cmd.arguments.c_str(), &end, 10);
    if (cmd.arguments.empty() || *end != '\0' || number < 0 || number > 99) {
        QueueError(kIllegalValue, kIllegalValueText);
        return "NONE";
    }
    // A null pointer tells the fault injector that no card has the requested number.
    if (m_config.kind == DeviceKind::R7316)
        return m_faults.CardTypeReply(number == m_config.cardNumber ? &m_config.idn : nullptr, m_config.idn);
    const auto found = m_config.cards.find(static_cast<int>(number));
    return m_faults.CardTypeReply(found != m_config.cards.end() ? &found->second.idn : nullptr,
                                  m_config.cards.empty() ? m_config.idn : m_config.cards.begin()->second.idn);
}

std::string SimDevice::NextError()
{
    if (m_errors.empty())
        return "+0,\"No error\"";
    const QueuedError e = m_errors.front();
    m_errors.pop_front();
    // Positive codes get an explicit '+', while negative ones bring their own sign, as in
    // -113,"Undefined header".
    return std::string(e.code > 0 ? "+" : "")
        .append(std::to_string(e.code))
        .append(",\"")
        .append(e.message)
        .append("\"");
}

// A full queue keeps its entries and ends with the overflow error, as SCPI
// instruments do.
void SimDevice::QueueError(int code, const std::string& message)
{
    // The event register's error bit of the error's class (-1xx command,
    // -2xx execution, -3xx device-specific, -4xx query).
    static constexpr std::uint8_t kClassBits[] = {0x00, 0x20, 0x10, 0x08, 0x04};
    // The division drops the last two digits: -113 gives class 1 and bit 0x20, -224 gives class 2
    // and bit 0x10. Positive codes and classes above 4 set no event bit.
    const int errorClass = -code / 100;
    if (code < 0 && errorClass >= 1 && errorClass <= 4)
        m_status.SetEvents(kClassBits[errorClass]);
    // With 100 entries waiting, a further error overwrites the newest one and the oldest 99 are
    // kept; its event bit has already been set above.
    if (m_errors.size() < kQueueLength) {
        m_errors.push_back({code, message});
    } else {
        m_errors.back() = {-350, "Queue overflow"};
    }
}

RelayCard* SimDevice::FindCard(int number)
{
    for (RelayCard& card : m_cards)
        if (card.CardNumber() == number)
            return &card;
    return nullptr;
}

// Expects an even offset. An empty optional means that no register answers there, which
// ReadRegister reports as VI_ERROR_BERR.
std::optional<std::uint16_t> SimDevice::ReadRegister16(std::uint32_t offset)
{
    switch (offset) {
    case kRegId:
        return static_cast<std::uint16_t>(kIdClassA16 | (m_config.manfId & 0x0FFF));
    case kRegDeviceType:
        return m_config.modelCode;
    case kRegStatus:
        return kStatusReadyPassed;
    default:
        break;
    }
    // The uses of m_cards.front() below rely on this test: the constructor gives an R7316 exactly
    // one card, while other kinds may have none.
    if (m_config.kind != DeviceKind::R7316)
        return std::nullopt;
    // Each register holds 16 relays and lies 2 bytes after the one before: offset 0x0A gives a
    // shift of 8 * 2 = 16, so relays 16 to 31, with relay 16 in the lowest bit.
    if (offset >= kRegRelayFirst && offset <= kRegRelayLast)
        return static_cast<std::uint16_t>(m_cards.front().States() >> (8 * (offset - kRegRelayFirst)));
    if (offset == kRegScratch)
        return m_scratch;
    return std::nullopt;
}

bool SimDevice::WriteRegister16(std::uint32_t offset, std::uint16_t value)
{
    switch (offset) {
    case kRegId:
    case kRegDeviceType:
        return true;  // read-only: the write is ignored, as on the bus
    case kRegStatus:
        // Only bit 0 acts: writing 0x0001 opens the relays and counts a reset, just as *RST does.
        if ((value & kControlReset) && m_config.kind == DeviceKind::R7316)
            m_cards.front().Reset();
        return true;
    default:
        break;
    }
    if (m_config.kind != DeviceKind::R7316)
        return false;
    if (offset >= kRegRelayFirst && offset <= kRegRelayLast) {
        RelayCard& card = m_cards.front();
        const unsigned shift = 8 * (offset - kRegRelayFirst);
        const std::uint64_t mask = std::uint64_t{0xFFFF} << shift;
        // SetStates replaces all 64 relays, so the other 48 are passed with their present state
        // and count no cycle.
        card.SetStates((card.States() & ~mask) | (std::uint64_t{value} << shift));
        return true;
    }
    if (offset == kRegScratch) {
        m_scratch = value;
        return true;
    }
    return false;
}

ViStatus SimDevice::ReadRegister(std::uint32_t offset, int width, std::uint32_t& value)
{
    // The first test also keeps the sum in the second from wrapping around. With width 4, offset
    // 0x3C is the last that passes.
    if (offset >= kPageSize || offset + static_cast<std::uint32_t>(width) > kPageSize)
        return VI_ERROR_INV_OFFSET;
    if (offset % static_cast<std::uint32_t>(width) != 0)
        return VI_ERROR_NSUP_ALIGN_OFFSET;
    std::lock_guard lock(m_mutex);
    const auto word = ReadRegister16(offset & ~1u);
    if (!word)
        return VI_ERROR_BERR;
    switch (width) {
    case 1:
        // The even offset is the high byte: of 0x1234 it gives 0x12, and the odd one gives 0x34.
        value = (offset & 1u) ? (*word & 0xFFu) : (*word >> 8);
        return VI_SUCCESS;
    case 2:
        value = *word;
        return VI_SUCCESS;
    // Other widths are handled as 32 bits, with the register at the lower offset as the high word:
    // a read at 0x08 has relays 0 to 15 in its upper half.
    default: {
        const auto low = ReadRegister16(offset + 2);
        if (!low)
            return VI_ERROR_BERR;
        value = (std::uint32_t{*word} << 16) | *low;
        return VI_SUCCESS;
    }
    }
}

ViStatus SimDevice::WriteRegister(std::uint32_t offset, int width, std::uint32_t value)
{
    if (offset >= kPageSize || offset + static_cast<std::uint32_t>(width) > kPageSize)
        return VI_ERROR_INV_OFFSET;
    if (offset % static_cast<std::uint32_t>(width) != 0)
        return VI_ERROR_NSUP_ALIGN_OFFSET;
    std::lock_guard lock(m_mutex);
    const std::uint32_t base = offset & ~1u;
    switch (width) {
    case 1: {
        // A byte write changes one half of the register; a write-only
        // control register reads as zero for it.
        const std::uint16_t old = base == kRegStatus ? 0 : ReadRegister16(base).value_or(0);
        // Writing 0x55 at offset 0x11 while the scratch register holds 0x1234 gives 0x1255.
        const std::uint16_t word = (offset & 1u) ? static_cast<std::uint16_t>((old & 0xFF00u) | (value & 0xFFu))
                                                 : static_cast<std::uint16_t>((old & 0x00FFu) | ((value & 0xFFu) << 8));
        return WriteRegister16(base, word) ? VI_SUCCESS : VI_ERROR_BERR;
    }
    case 2:
        return WriteRegister16(base, static_cast<std::uint16_t>(value)) ? VI_SUCCESS : VI_ERROR_BERR;
    default:
        // Both halves are probed before either is written, so a bus error leaves the first one
        // unchanged. This relies on ReadRegister16 having no side effects.
        if (!ReadRegister16(base) || !ReadRegister16(base + 2))
            return VI_ERROR_BERR;
        WriteRegister16(base, static_cast<std::uint16_t>(value >> 16));
        WriteRegister16(base + 2, static_cast<std::uint16_t>(value));
        return VI_SUCCESS;
    }
}

std::vector<SimDevice::CardState> SimDevice::Snapshot()
{
    std::lock_guard lock(m_mutex);
    std::vector<CardState> out;
    for (const RelayCard& card : m_cards) {
        // The error queue belongs to the device, so the state of each card carries the same copy
        // of it.
        CardState s{card.CardNumber(), {}, {}, {m_errors.begin(), m_errors.end()}, card.Resets()};
        for (int i = 0; i < RelayCard::kRelays; ++i) {
            const int channel = card.CardNumber() * 100 + i;
            if (card.IsClosed(i))
                s.closed.push_back(channel);
            // Relays that have not switched are left out, so an empty list means no cycles at all.
            if (card.Cycles(i))
                s.cycles.emplace_back(channel, card.Cycles(i));
        }
        out.push_back(std::move(s));
    }
    return out;
}

}  // namespace visasim
