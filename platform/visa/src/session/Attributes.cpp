/*
 * Reads and writes session attributes while holding the session's mutex. For an instrument the
 * link is asked first, and only an attribute it does not support falls through to tables of rows,
 * the session kind's own before the shared ones; event contexts are read from their record. A
 * write that finds no setter ends in a trial read, which tells a read-only attribute from an
 * unsupported one. The row functions run with the mutex already held, so they use the session's
 * fields directly.
 */
#include "session/Attributes.h"

#include "session/Library.h"

#include <cstring>
#include <span>

namespace visasim {
namespace {

constexpr const char* kManufacturer = "cvs7316 simulated bench";
constexpr ViUInt16 kManufacturerId = 0xFFF;
constexpr ViUInt32 kImplVersion = 0x00100000;  // 1.0
constexpr ViUInt32 kSpecVersion = 0x00500800;  // 5.8

// Events kept per session at most.
constexpr ViAttrState kMaxQueueLength = 1000;

// T alone decides how many bytes of the caller's memory are written, so it has to be the
// attribute's standard type, whatever the field's own type is. memcpy also spares `out` any
// alignment requirement.
template <typename T>
ViStatus Put(void* out, T value)
{
    std::memcpy(out, &value, sizeof value);
    return VI_SUCCESS;
}

ViStatus PutText(void* out, const std::string& text)
{
    CopyText(text, static_cast<ViChar*>(out));
    return VI_SUCCESS;
}

// An event context: its type, and what a completed transfer reports.
ViStatus GetEvent(const EventRecord& e, ViAttr attribute, void* out)
{
    if (attribute == VI_ATTR_EVENT_TYPE)
        return Put<ViEventType>(out, e.type);
    // An exception answers only for its type, status and operation name; job, count and buffer
    // belong to completed transfers.
    if (e.type == VI_EVENT_EXCEPTION) {
        if (attribute == VI_ATTR_STATUS)
            return Put<ViStatus>(out, e.status);
        if (attribute == VI_ATTR_OPER_NAME)
            return PutText(out, e.operation);
        return VI_ERROR_NSUP_ATTR;
    }
    if (e.type != VI_EVENT_IO_COMPLETION)
        return VI_ERROR_NSUP_ATTR;
    switch (attribute) {
    case VI_ATTR_STATUS:
        return Put<ViStatus>(out, e.status);
    case VI_ATTR_JOB_ID:
        return Put<ViUInt32>(out, e.jobId);
    // Holds the low 32 bits of the count; VI_ATTR_RET_COUNT_64 gives all of it.
    case VI_ATTR_RET_COUNT_32:
        return Put<ViUInt32>(out, static_cast<ViUInt32>(e.returnCount));
    case VI_ATTR_RET_COUNT_64:
        return Put<ViUInt64>(out, e.returnCount);
    case VI_ATTR_BUFFER:
        return Put<ViBuf>(out, e.buffer);
    case VI_ATTR_OPER_NAME:
        return PutText(out, e.operation);
    default:
        return VI_ERROR_NSUP_ATTR;
    }
}

// One session attribute: how it reads, how it is set (none: read-only), and
// which far ends have it.
enum class Needs { Any, MessageBased, Registers };

// `get` writes the value at the attribute's own width, and `set` receives the full-width
// ViAttrState, so it has to check the range before narrowing. Both are plain function pointers,
// which lambdas without captures convert to, so the tables can be constexpr. A null `set` sends
// SetAttribute on to its read-only test.
struct AttributeRow {
    ViAttr id;
    Needs needs;
    ViStatus (*get)(Session&, void*);
    ViStatus (*set)(Session&, ViAttrState);
};

using Rows = std::span<const AttributeRow>;

// The field is a template argument, so each instance is an ordinary function with the signature a
// row's `get` needs. T may differ from the field's type: userData is served by two instances, one
// 32 and one 64 bits wide.
template <auto Field, typename T>
ViStatus Read(Session& s, void* out)
{
    return Put<T>(out, static_cast<T>(s.*Field));
}

template <auto Field>
ViStatus SetFlag(Session& s, ViAttrState value)
{
    // Other nonzero values are refused, not taken as true.
    if (value != VI_TRUE && value != VI_FALSE)
        return VI_ERROR_NSUP_ATTR_STATE;
    s.*Field = value == VI_TRUE;
    return VI_SUCCESS;
}

// Flush on access, or the one other mode the buffer has.
template <auto Field, ViAttrState Other>
ViStatus SetBufferMode(Session& s, ViAttrState value)
{
    // Other is VI_FLUSH_WHEN_FULL for the write buffer and VI_FLUSH_DISABLE for the read buffer,
    // so a mode valid for one is refused for the other.
    if (value != VI_FLUSH_ON_ACCESS && value != Other)
        return VI_ERROR_NSUP_ATTR_STATE;
    s.*Field = static_cast<ViUInt16>(value);
    return VI_SUCCESS;
}

// 1 steps from register to register, 0 stays on one register (a FIFO).
template <auto Field>
ViStatus SetIncrement(Session& s, ViAttrState value)
{
    if (value != 0 && value != 1)
        return VI_ERROR_NSUP_ATTR_STATE;
    s.*Field = static_cast<ViInt32>(value);
    return VI_SUCCESS;
}

// The 32-bit and 64-bit attributes share this setter and its field, so a value set through one is
// read back through the other at the width asked for.
ViStatus SetUserData(Session& s, ViAttrState value)
{
    s.userData = value;
    return VI_SUCCESS;
}

// Normal transfers everywhere; HS488 on GPIB, fast data channel on VXI
// and GPIB-VXI, 488.2 strings on a LAN instrument.
bool ProtocolAllowed(const std::string& name, ViAttrState value)
{
    if (value == VI_PROT_NORMAL)
        return true;
    // GPIB-VXI has to be tested before GPIB, because its names start with "GPIB" as well and would
    // be offered HS488. rfind with position 0 looks only at the start of the name, so it is a
    // prefix test.
    if (name.rfind("GPIB-VXI", 0) == 0 || name.rfind("VXI", 0) == 0)
        return value == VI_PROT_FDC;
    if (name.rfind("GPIB", 0) == 0)
        return value == VI_PROT_HS488;
    if (name.rfind("TCPIP", 0) == 0)
        return value == VI_PROT_4882_STRS;
    return false;
}

// Every session kind: the library's own identity, and the caller's data.
constexpr AttributeRow kCommonRows[] = {
    {VI_ATTR_RSRC_MANF_NAME, Needs::Any, [](Session&, void* out) { return PutText(out, kManufacturer); }, nullptr},
    {VI_ATTR_RSRC_MANF_ID, Needs::Any, [](Session&, void* out) { return Put<ViUInt16>(out, kManufacturerId); },
     nullptr},
    {VI_ATTR_RSRC_IMPL_VERSION, Needs::Any, [](Session&, void* out) { return Put<ViUInt32>(out, kImplVersion); },
     nullptr},
    {VI_ATTR_RSRC_SPEC_VERSION, Needs::Any, [](Session&, void* out) { return Put<ViUInt32>(out, kSpecVersion); },
     nullptr},
    {VI_ATTR_RSRC_LOCK_STATE, Needs::Any, [](Session&, void* out) { return Put<ViUInt32>(out, VI_NO_LOCK); }, nullptr},
    {VI_ATTR_USER_DATA_32, Needs::Any, Read<&Session::userData, ViUInt32>, SetUserData},
    {VI_ATTR_USER_DATA_64, Needs::Any, Read<&Session::userData, ViUInt64>, SetUserData},
};

constexpr AttributeRow kResourceManagerRows[] = {
    {VI_ATTR_CV_OPEN_SESSIONS, Needs::Any,
     [](Session&, void* out) {
         // Counted in the library's table at each read; the resource manager session keeps no
         // count of its own.
         return Put<ViUInt32>(out, static_cast<ViUInt32>(Library::Instance().Sessions().Count()));
     },
     nullptr},
};

// An instrument session's own state, after whatever its far end answers.
constexpr AttributeRow kInstrumentRows[] = {
    {VI_ATTR_RSRC_LOCK_STATE, Needs::Any, [](Session& s, void* out) { return Put<ViUInt32>(out, LocksOf(s).State()); },
     nullptr},
    {VI_ATTR_RSRC_CLASS, Needs::Any, [](Session&, void* out) { return PutText(out, "INSTR"); }, nullptr},
    {VI_ATTR_TMO_VALUE, Needs::Any, Read<&Session::timeout, ViUInt32>,
     [](Session& s, ViAttrState value) -> ViStatus {
         // An immediate timeout is replaced before it is stored, so a later read returns whatever
         // the link gave as its shortest.
         s.timeout = value == VI_TMO_IMMEDIATE ? s.link->ShortestTimeout() : static_cast<ViUInt32>(value);
         return VI_SUCCESS;
     }},
    {VI_ATTR_MAX_QUEUE_LENGTH, Needs::Any, Read<&Session::maxQueueLength, ViUInt32>,
     [](Session& s, ViAttrState value) -> ViStatus {
         // With a limit of 0 Deliver could never queue a record, since it compares the queue's
         // size with this value. 1000 itself is still accepted.
         if (value == 0 || value > kMaxQueueLength)
             return VI_ERROR_NSUP_ATTR_STATE;
         s.maxQueueLength = static_cast<ViUInt32>(value);
         return VI_SUCCESS;
     }},
    {VI_ATTR_TERMCHAR, Needs::MessageBased, Read<&Session::termChar, ViUInt8>,
     [](Session& s, ViAttrState value) -> ViStatus {
         // Tested before the cast, which would turn 0x10A into 0x0A.
         if (value > 0xFF)
             return VI_ERROR_NSUP_ATTR_STATE;
         s.termChar = static_cast<ViUInt8>(value);
         return VI_SUCCESS;
     }},
    {VI_ATTR_TERMCHAR_EN, Needs::MessageBased, Read<&Session::termCharEnabled, ViBoolean>,
     SetFlag<&Session::termCharEnabled>},
    {VI_ATTR_SEND_END_EN, Needs::MessageBased, Read<&Session::sendEnd, ViBoolean>, SetFlag<&Session::sendEnd>},
    {VI_ATTR_SUPPRESS_END_EN, Needs::MessageBased, Read<&Session::suppressEnd, ViBoolean>,
     SetFlag<&Session::suppressEnd>},
    {VI_ATTR_IO_PROT, Needs::MessageBased, Read<&Session::ioProtocol, ViUInt16>,
     [](Session& s, ViAttrState value) -> ViStatus {
         // Reached only when the link does not support the attribute itself; the start of the
         // link's name then decides which protocols may be set.
         if (!ProtocolAllowed(s.link->Name(), value))
             return VI_ERROR_NSUP_ATTR_STATE;
         s.ioProtocol = static_cast<ViUInt16>(value);
         return VI_SUCCESS;
     }},
    {VI_ATTR_FILE_APPEND_EN, Needs::MessageBased, Read<&Session::fileAppend, ViBoolean>, SetFlag<&Session::fileAppend>},
    // No trigger lines here: a software trigger (viAssertTrigger) only.
    {VI_ATTR_TRIG_ID, Needs::MessageBased, Read<&Session::triggerId, ViInt16>,
     [](Session&, ViAttrState value) -> ViStatus {
         // Nothing is stored, as only the one value is accepted. VI_TRIG_SW is negative and
         // arrives in the unsigned ViAttrState as a large number, so it is cast back before the
         // comparison.
         return static_cast<ViInt16>(value) == VI_TRIG_SW ? VI_SUCCESS : VI_ERROR_NSUP_ATTR_STATE;
     }},
    {VI_ATTR_WR_BUF_OPER_MODE, Needs::MessageBased, Read<&Session::writeBufferMode, ViUInt16>,
     SetBufferMode<&Session::writeBufferMode, VI_FLUSH_WHEN_FULL>},
    {VI_ATTR_RD_BUF_OPER_MODE, Needs::MessageBased, Read<&Session::readBufferMode, ViUInt16>,
     SetBufferMode<&Session::readBufferMode, VI_FLUSH_DISABLE>},
    // viSetBuf sets the sizes.
    {VI_ATTR_WR_BUF_SIZE, Needs::MessageBased, Read<&Session::formatWriteSize, ViUInt32>, nullptr},
    {VI_ATTR_RD_BUF_SIZE, Needs::MessageBased, Read<&Session::formatReadSize, ViUInt32>, nullptr},
    {VI_ATTR_SRC_INCREMENT, Needs::Registers, Read<&Session::sourceIncrement, ViInt32>,
     SetIncrement<&Session::sourceIncrement>},
    {VI_ATTR_DEST_INCREMENT, Needs::Registers, Read<&Session::destinationIncrement, ViInt32>,
     SetIncrement<&Session::destinationIncrement>},
};

// A row that does not apply is treated as absent, so the attribute is reported as unsupported. The
// link is touched only for rows with a need; the shared and resource manager rows are all
// Needs::Any, so a session of another kind is not asked for a link here.
bool Applies(const AttributeRow& row, const Session& s)
{
    switch (row.needs) {
    case Needs::Any:
        return true;
    case Needs::MessageBased:
        return s.link->IsMessageBased();
    case Needs::Registers:
        return s.link->HasRegisters();
    }
    return false;
}

const AttributeRow* FindIn(Rows rows, const Session& s, ViAttr attribute)
{
    for (const AttributeRow& row : rows)
        if (row.id == attribute && Applies(row, s))
            return &row;
    return nullptr;
}

// A kind's own rows first, then the rows every session shares. An event
// context's own attributes come from its record (GetEvent).
const AttributeRow* FindRow(const Session& s, ViAttr attribute)
{
    // Stays empty for other kinds, which go straight to the shared rows. Searching the own rows
    // first also lets an instrument's real lock state hide the shared row that reports VI_NO_LOCK.
    Rows own;
    if (s.kind == SessionKind::Instrument)
        own = kInstrumentRows;
    else if (s.kind == SessionKind::ResourceManager)
        own = kResourceManagerRows;
    if (const AttributeRow* row = FindIn(own, s, attribute))
        return row;
    return FindIn(kCommonRows, s, attribute);
}

// Attributes a far end answers that no caller may change.
bool IsFarEndReadOnly(ViAttr attribute)
{
    // These have no row in the tables, so SetAttribute needs this list to answer read-only for
    // them. A new far-end attribute that callers may read but not set belongs here too.
    switch (attribute) {
    case VI_ATTR_RSRC_NAME:
    case VI_ATTR_INTF_TYPE:
    case VI_ATTR_INTF_NUM:
    case VI_ATTR_INTF_INST_NAME:
    case VI_ATTR_CV_MACRO_EN:
    case VI_ATTR_GPIB_PRIMARY_ADDR:
    case VI_ATTR_GPIB_SECONDARY_ADDR:
    case VI_ATTR_MANF_ID:
    case VI_ATTR_MODEL_CODE:
    case VI_ATTR_VXI_LA:
    case VI_ATTR_MAINFRAME_LA:
    case VI_ATTR_MEM_SPACE:
    case VI_ATTR_SLOT:
        return true;
    default:
        return false;
    }
}

// The session's answer; for an instrument the far end's identity and
// transport come first (a LAN link names its own class and protocol), but
// the lock state is always the library's.
ViStatus GetLocked(Session& s, ViAttr attribute, void* out)
{
    if (s.kind == SessionKind::Event)
        return GetEvent(s.event, attribute, out);
    if (s.kind == SessionKind::Instrument && attribute != VI_ATTR_RSRC_LOCK_STATE) {
        // Only VI_ERROR_NSUP_ATTR means "ask the tables". Success or any other error from the link
        // is final.
        if (const ViStatus status = s.link->GetAttribute(attribute, out); status != VI_ERROR_NSUP_ATTR)
            return status;
    }
    const AttributeRow* row = FindRow(s, attribute);
    return row ? row->get(s, out) : VI_ERROR_NSUP_ATTR;
}

}  // namespace

ViStatus GetAttribute(Session& s, ViAttr attribute, void* out)
{
    if (!out)
        return VI_ERROR_USER_BUF;
    std::lock_guard lock(s.mutex);
    return GetLocked(s, attribute, out);
}

ViStatus SetAttribute(Session& s, ViAttr attribute, ViAttrState value)
{
    std::lock_guard lock(s.mutex);
    if (s.kind == SessionKind::Instrument) {
        // A value the link refuses ends the call here, so a row's setter cannot accept it
        // afterwards.
        if (const ViStatus status = s.link->SetAttribute(attribute, value); status != VI_ERROR_NSUP_ATTR)
            return status;
    }
    const AttributeRow* row = FindRow(s, attribute);
    if (row && row->set)
        return row->set(s, value);
    // An attribute the session answers but cannot change is read-only;
    // anything else it does not support at all.
    char probe[VI_FIND_BUFLEN];
    // The value read is thrown away and only the status counts; the buffer has string size because
    // the attribute may be text. GetLocked is used because the mutex is already held, and it
    // includes the link's answers, which the row alone would miss.
    const ViStatus readable = s.kind == SessionKind::Instrument ? GetLocked(s, attribute, probe)
                              : row                             ? row->get(s, probe)
                                                                : VI_ERROR_NSUP_ATTR;
    // VI_ATTR_WR_BUF_SIZE has a row without a setter and so is read-only when the link leaves it
    // to the tables; VI_ATTR_MANF_ID gets the same answer through the list if the link can read
    // it. A readable attribute with neither counts as unsupported.
    if (readable == VI_SUCCESS && (row || IsFarEndReadOnly(attribute)))
        return VI_ERROR_ATTR_READONLY;
    return VI_ERROR_NSUP_ATTR;
}

}  // namespace visasim
