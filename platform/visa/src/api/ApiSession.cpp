// Resource manager, search, parsing, open and close, attributes and status
// texts.
#include "api/ApiSupport.h"
#include "names/AttributeClause.h"
#include "session/Attributes.h"
#include "names/FindExpression.h"
#include "names/ResourceName.h"
#include "api/StatusText.h"
#include "api/Trace.h"
#include "lan/Discovery.h"
#include "lan/LanResources.h"
#include "gpib/GpibLink.h"
#include "gpib/GpibListeners.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>

using namespace visasim;

namespace {

// Parses the name of a resource that is not on the LAN. The resource manager session is checked
// before the text, so a bad handle outranks a bad name. The output is assigned only when parsing
// succeeds.
ViStatus ParseName(ViSession rm, ViConstRsrc text, ResourceName& name)
{
    if (!FindSession(rm, SessionKind::ResourceManager))
        return VI_ERROR_INV_OBJECT;
    if (!text)
        return VI_ERROR_INV_RSRC_NAME;
    const auto parsed = ParseResourceName(text);
    if (!parsed)
        return VI_ERROR_INV_RSRC_NAME;
    name = *parsed;
    return VI_SUCCESS;
}

// The attributes a search's clause reads: the device's own, and the class
// every instrument has.
AttributeClause::Lookup AttributesOf(const Device& device)
{
    // The device is captured by reference, so the lookup must not outlive it. viFindRsrc uses it
    // up within a single Matches call while its loop still holds the device.
    return [&device](std::uint32_t id, bool text, int width, bool isSigned) -> std::optional<AttributeClause::Value> {
        if (id == VI_ATTR_RSRC_CLASS)
            return std::string("INSTR");
        // One buffer serves for both kinds of attribute: the device writes either text or the raw
        // bytes of an integer into it, and the code below interprets them as the clause asks.
        char value[VI_FIND_BUFLEN] = {};
        // An attribute the device does not give counts as having no value; it does not make the
        // search fail.
        if (device.GetAttribute(id, value) != VI_SUCCESS)
            return std::nullopt;
        if (text)
            return std::string(value);
        // Width 2 is read as 16 bits and any other width as 32 bits. The sign decides how the
        // bytes widen: 0xFFFF becomes -1 if signed and 65535 if not. memcpy avoids reading the
        // char buffer through an integer pointer.
        std::int64_t number = 0;
        if (width == 2) {
            std::uint16_t raw = 0;
            std::memcpy(&raw, value, 2);
            number = isSigned ? static_cast<std::int16_t>(raw) : raw;
        } else {
            std::uint32_t raw = 0;
            std::memcpy(&raw, value, 4);
            number = isSigned ? static_cast<std::int32_t>(raw) : raw;
        }
        return number;
    };
}

// A LAN resource is not opened for a search: what its name tells.
AttributeClause::Lookup AttributesOfLan(const std::string& name)
{
    // The name is captured by value, so this lookup does not depend on the caller's string. It is
    // parsed anew for each attribute asked for, and a name that does not parse has no attributes
    // at all.
    return [name](std::uint32_t id, bool, int, bool) -> std::optional<AttributeClause::Value> {
        const auto parsed = ParseLanResourceName(name);
        if (!parsed)
            return std::nullopt;
        switch (id) {
        case VI_ATTR_RSRC_NAME:
            return name;
        case VI_ATTR_RSRC_CLASS:
            return std::string(parsed->socket ? "SOCKET" : "INSTR");
        case VI_ATTR_INTF_TYPE:
            return std::int64_t{VI_INTF_TCPIP};
        case VI_ATTR_INTF_NUM:
            return std::int64_t{parsed->board};
        default:
            return std::nullopt;
        }
    };
}

// A GPIB resource on a board is not opened for a search: what its name
// tells.
AttributeClause::Lookup AttributesOfGpib(const ResourceName& name)
{
    return [name](std::uint32_t id, bool, int, bool) -> std::optional<AttributeClause::Value> {
        switch (id) {
        case VI_ATTR_RSRC_NAME:
            return name.Canonical();
        case VI_ATTR_RSRC_CLASS:
            return std::string("INSTR");
        case VI_ATTR_INTF_TYPE:
            return std::int64_t{VI_INTF_GPIB};
        case VI_ATTR_INTF_NUM:
            return std::int64_t{name.board};
        case VI_ATTR_GPIB_PRIMARY_ADDR:
            return std::int64_t{name.address};
        case VI_ATTR_GPIB_SECONDARY_ADDR:
            // A negative secondary address means there is none and is reported as VI_NO_SEC_ADDR;
            // secondary address 0 is a real one and is returned as 0.
            return std::int64_t{name.secondary < 0 ? VI_NO_SEC_ADDR : name.secondary};
        default:
            return std::nullopt;
        }
    };
}

// How long a search waits for the GPIB boards' listeners at most.
constexpr std::chrono::seconds kGpibSearchBudget{5};

// The far end of a session on a resource of the bench or a GPIB board; a
// GPIB descriptor starts with the session's default time-out.
ViStatus OpenLocalLink(const ResourceName& name, std::shared_ptr<Link>& link)
{
    // The bench is asked first, so a simulated device takes precedence over a GPIB board for the
    // same name. The link is set only on success.
    Library& library = Library::Instance();
    if (auto device = library.FindDevice(name)) {
        // The device must agree to be opened before a link to it is made; its refusal is returned
        // as it is, without trying the GPIB board.
        if (const ViStatus status = device->Open(); status != VI_SUCCESS)
            return status;
        link = library.SimulatedLink(std::move(device));
        return VI_SUCCESS;
    }
    // Without a GPIB board, or for another interface type, control falls through to
    // VI_ERROR_RSRC_NFOUND.
    if (name.intfType == VI_INTF_GPIB)
        if (auto gpib = library.Gpib())
            return gpib::GpibLink::Open(std::move(gpib), name, IoSetup{}.timeout, link);
    return VI_ERROR_RSRC_NFOUND;
}

// A lock asked for at open is taken within the open time-out, or the open
// fails as a locked resource (and the session is closed again).
ViStatus LockAtOpen(Session& session, ViAccessMode mode, ViUInt32 timeout)
{
    // Keeps the lock bits alone, so that VI_LOAD_CONFIG by itself does not count as a request for
    // a lock.
    const ViAccessMode lockType = mode & (VI_EXCLUSIVE_LOCK | VI_SHARED_LOCK);
    if (lockType == VI_NO_LOCK)
        return VI_SUCCESS;
    const auto wait = std::chrono::duration_cast<ResourceLock::Span>(Library::Instance().TimeoutSpan(timeout));
    std::string key;
    // VISA errors are negative and completion codes positive, hence >= and not ==. The key is
    // received in a local string and dropped, so viOpen does not hand it to the caller.
    if (LocksOf(session).Lock(session.id, lockType, "", wait, key) >= VI_SUCCESS)
        return VI_SUCCESS;
    // The session has already been added by then. Removing it here keeps a failed open from
    // leaving behind a session whose handle the caller never got.
    Library::Instance().Sessions().Remove(session.id);
    return VI_ERROR_RSRC_LOCKED;
}

// The access mode bits viOpen accepts; any other bit makes it fail with VI_ERROR_INV_ACC_MODE.
constexpr ViAccessMode kAccessBits = VI_EXCLUSIVE_LOCK | VI_SHARED_LOCK | VI_LOAD_CONFIG;

}  // namespace

extern "C" {

static ViStatus viOpenDefaultRMCall(ViPSession vi)
{
    if (!vi)
        return VI_ERROR_USER_BUF;
    *vi = VI_NULL;
    Library& library = Library::Instance();
    // The handle was set to VI_NULL beforehand, so it stays null if the bench is not ready.
    // Otherwise each call adds a resource manager session of its own.
    if (!library.BenchReady())
        return VI_ERROR_SYSTEM_ERROR;
    *vi = library.Sessions().Add(SessionKind::ResourceManager, VI_NULL)->id;
    return VI_SUCCESS;
}

VI_API ViStatus viOpenDefaultRM(ViPSession vi)
{
    // There is no session yet to log under, hence VI_NULL as the first argument. trace::Out marks
    // the parameters that the call fills in.
    return trace::Logged<viOpenDefaultRMCall>(VI_NULL, "viOpenDefaultRM", trace::Out(vi));
}

// Collects matching names from the bench, then the GPIB boards, then the LAN, and returns the
// first along with the count. The rest is kept in a find list session for viFindNext.
static ViStatus viFindRsrcCall(ViSession sesn, ViConstString expr, ViPFindList vi, ViPUInt32 retCnt, ViChar desc[])
{
    // The outputs are reset before any check, so that after an error the caller sees a null list
    // and a count of zero. The desc buffer is left alone unless something is found.
    if (vi)
        *vi = VI_NULL;
    if (retCnt)
        *retCnt = 0;
    if (!FindSession(sesn, SessionKind::ResourceManager))
        return VI_ERROR_INV_OBJECT;
    // Each step depends on the one before: a null or unsplittable expression leaves parts empty,
    // and then expression as well. The test below stops at the missing expression and so never
    // reads parts->second from empty parts.
    const auto parts = expr ? SplitFindExpression(expr) : std::nullopt;
    const auto expression = parts ? FindExpression::Compile(parts->first) : std::nullopt;
    const auto clause = parts && parts->second ? AttributeClause::Compile(*parts->second) : std::nullopt;
    // An empty clause alone is ambiguous: none was given, or it failed to compile. Only the second
    // case, where parts->second has a text, is an error.
    if (!expression || (parts->second && !clause))
        return VI_ERROR_INV_EXPR;

    std::vector<std::string> found;
    for (const auto& device : Library::Instance().Devices()) {
        // The name is tested first, so attributes are read from the device just for names that
        // match.
        if (expression->Matches(device->Name()) && (!clause || clause->Matches(AttributesOf(*device))))
            found.push_back(device->Name());
    }
    // Skipped without a GPIB board. A listener whose name was already found, for instance as a
    // bench device, is not listed a second time.
    if (auto gpib = Library::Instance().Gpib())
        for (const ResourceName& name : gpib::FindListeners(std::move(gpib), kGpibSearchBudget)) {
            const std::string text = name.Canonical();
            if (expression->Matches(text) && (!clause || clause->Matches(AttributesOfGpib(name))) &&
                std::find(found.begin(), found.end(), text) == found.end())
                found.push_back(text);
        }
    // The matcher is passed in so that the network is searched only if the expression can match
    // LAN names at all.
    const bool searchesLan = lan::SearchReachesLan([&](const std::string& name) { return expression->Matches(name); });
    std::vector<std::string> discovery;
    const auto listed =
        lan::ListedResources(Library::Instance().LanNames(), searchesLan, &Library::Instance().Vxi11(), &discovery);
    // Stored before the result is known, so a search that finds nothing still replaces the
    // previous discovery report.
    Library::Instance().SetDiscoveryReport(std::move(discovery));
    // The list is filtered here again by expression and clause; the attributes come from the name,
    // with no connection made.
    for (const std::string& name : listed)
        if (expression->Matches(name) && (!clause || clause->Matches(AttributesOfLan(name))))
            found.push_back(name);
    if (found.empty())
        return VI_ERROR_RSRC_NFOUND;
    // The count covers all matches, although desc receives only the first.
    if (retCnt)
        *retCnt = static_cast<ViUInt32>(found.size());
    if (desc)
        CopyText(found.front(), desc);
    // A list session is created only if the caller asked for one, as a child of the resource
    // manager session. This has to come last because it moves found away. Index 0 has already gone
    // out through desc, so next starts at 1.
    if (vi) {
        auto list = Library::Instance().Sessions().Add(SessionKind::FindList, sesn);
        std::lock_guard lock(list->mutex);
        list->found = std::move(found);
        list->next = 1;
        *vi = list->id;
    }
    return VI_SUCCESS;
}

VI_API ViStatus viFindRsrc(ViSession sesn, ViConstString expr, ViPFindList vi, ViPUInt32 retCnt, ViChar desc[])
{
    return trace::Logged<viFindRsrcCall>(sesn, "viFindRsrc", sesn, expr, trace::Out(vi), trace::Out(retCnt),
                                         trace::Out(desc));
}

static ViStatus viFindNextCall(ViFindList vi, ViChar desc[])
{
    const auto list = FindSession(vi, SessionKind::FindList);
    if (!list)
        return VI_ERROR_INV_OBJECT;
    std::lock_guard lock(list->mutex);
    // With three matches, viFindRsrc gives the first, two calls here give the others, and the
    // third call returns VI_ERROR_RSRC_NFOUND. The index then stays put, so further calls return
    // the same.
    if (list->next >= list->found.size())
        return VI_ERROR_RSRC_NFOUND;
    if (desc)
        CopyText(list->found[list->next], desc);
    // Advances even if desc is null, so such a call skips an entry.
    ++list->next;
    return VI_SUCCESS;
}

VI_API ViStatus viFindNext(ViFindList vi, ViChar desc[])
{
    return trace::Logged<viFindNextCall>(vi, "viFindNext", vi, trace::Out(desc));
}

// Declared ahead because viParseRsrcCall hands LAN names to it.
static ViStatus viParseRsrcExCall(ViSession rmSesn, ViConstRsrc rsrcName, ViPUInt16 intfType, ViPUInt16 intfNum,
                                  ViChar rsrcClass[], ViChar expandedUnaliasedName[], ViChar aliasIfExists[]);

static ViStatus viParseRsrcCall(ViSession rmSesn, ViConstRsrc rsrcName, ViPUInt16 intfType, ViPUInt16 intfNum)
{
    // LAN names have a parser of their own, tried first. A null name skips it and is rejected
    // later in ParseName, after the session check.
    if (const auto lanName = rsrcName ? ParseLanResourceName(rsrcName) : std::nullopt) {
        if (!FindSession(rmSesn, SessionKind::ResourceManager))
            return VI_ERROR_INV_OBJECT;
        // The null pointers leave out the text outputs, so only interface type and number are
        // filled.
        return viParseRsrcExCall(rmSesn, rsrcName, intfType, intfNum, VI_NULL, VI_NULL, VI_NULL);
    }
    ResourceName name;
    if (const ViStatus status = ParseName(rmSesn, rsrcName, name); status != VI_SUCCESS)
        return status;
    // Each output is optional: a null pointer means the caller does not want that value.
    if (intfType)
        *intfType = name.intfType;
    if (intfNum)
        *intfNum = name.board;
    return VI_SUCCESS;
}

VI_API ViStatus viParseRsrc(ViSession rmSesn, ViConstRsrc rsrcName, ViPUInt16 intfType, ViPUInt16 intfNum)
{
    return trace::Logged<viParseRsrcCall>(rmSesn, "viParseRsrc", rmSesn, rsrcName, trace::Out(intfType),
                                          trace::Out(intfNum));
}

static ViStatus viParseRsrcExCall(ViSession rmSesn, ViConstRsrc rsrcName, ViPUInt16 intfType, ViPUInt16 intfNum,
                                  ViChar rsrcClass[], ViChar expandedUnaliasedName[], ViChar aliasIfExists[])
{
    // The same split as in viParseRsrc. Each branch completes its session and name checks before
    // it writes, so a failed call leaves all outputs untouched.
    if (const auto lanName = rsrcName ? ParseLanResourceName(rsrcName) : std::nullopt) {
        if (!FindSession(rmSesn, SessionKind::ResourceManager))
            return VI_ERROR_INV_OBJECT;
        if (intfType)
            *intfType = VI_INTF_TCPIP;
        if (intfNum)
            *intfNum = lanName->board;
        if (rsrcClass)
            CopyText(lanName->socket ? "SOCKET" : "INSTR", rsrcClass);
        if (expandedUnaliasedName)
            CopyText(lanName->Canonical(), expandedUnaliasedName);
        if (aliasIfExists)
            CopyText("", aliasIfExists);
        return VI_SUCCESS;
    }
    ResourceName name;
    if (const ViStatus status = ParseName(rmSesn, rsrcName, name); status != VI_SUCCESS)
        return status;
    if (intfType)
        *intfType = name.intfType;
    if (intfNum)
        *intfNum = name.board;
    // Names that ParseResourceName accepts are all reported as INSTR; SOCKET occurs only in the
    // LAN branch.
    if (rsrcClass)
        CopyText("INSTR", rsrcClass);
    if (expandedUnaliasedName)
        CopyText(name.Canonical(), expandedUnaliasedName);
    if (aliasIfExists)
        CopyText("", aliasIfExists);
    return VI_SUCCESS;
}

VI_API ViStatus viParseRsrcEx(ViSession rmSesn, ViConstRsrc rsrcName, ViPUInt16 intfType, ViPUInt16 intfNum,
                              ViChar rsrcClass[], ViChar expandedUnaliasedName[], ViChar aliasIfExists[])
{
    return trace::Logged<viParseRsrcExCall>(rmSesn, "viParseRsrcEx", rmSesn, rsrcName, trace::Out(intfType),
                                            trace::Out(intfNum), trace::Out(rsrcClass),
                                            trace::Out(expandedUnaliasedName), trace::Out(aliasIfExists));
}

static ViStatus viOpenCall(ViSession sesn, ViConstRsrc name, ViAccessMode mode, ViUInt32 timeout, ViPSession vi)
{
    // Cleared at once so that each failure leaves VI_NULL in the handle. A null pointer itself is
    // reported only further down, after errors in the name and the access mode.
    if (vi)
        *vi = VI_NULL;
    ResourceName parsed;
    const auto lanName = name ? ParseLanResourceName(name) : std::nullopt;
    // ParseName makes this check for other names; LAN names do not pass through it and need their
    // own.
    if (lanName && !FindSession(sesn, SessionKind::ResourceManager))
        return VI_ERROR_INV_OBJECT;
    if (!lanName)
        if (const ViStatus status = ParseName(sesn, name, parsed); status != VI_SUCCESS)
            return status;
    // Refuses unknown bits, and also both lock kinds together, since a session is opened with one
    // kind of lock at most.
    if ((mode & ~kAccessBits) || ((mode & VI_EXCLUSIVE_LOCK) && (mode & VI_SHARED_LOCK)))
        return VI_ERROR_INV_ACC_MODE;
    if (!vi)
        return VI_ERROR_USER_BUF;
    // The link is made before the session, so if the resource cannot be opened there is no session
    // to undo. The caller's time-out goes to the LAN open, while OpenLocalLink does not take it.
    std::shared_ptr<Link> link;
    if (lanName) {
        // A LAN name needs no listing: it is opened where it says.
        std::shared_ptr<lan::LanLink> lanLink;
        if (const ViStatus status = lan::OpenLink(*lanName, timeout, Library::Instance().Vxi11(), lanLink);
            status != VI_SUCCESS)
            return status;
        link = std::move(lanLink);
    } else if (const ViStatus status = OpenLocalLink(parsed, link); status != VI_SUCCESS) {
        return status;
    }
    auto session = Library::Instance().Sessions().Add(SessionKind::Instrument, sesn);
    {
        // The session is already registered, so its fields are filled under its mutex. The locks
        // are looked up by the link's name, which must happen before the link is moved into the
        // session.
        std::lock_guard lock(session->mutex);
        session->locks = Library::Instance().Locks(link->Name());
        session->link = std::move(link);
    }
    // On failure LockAtOpen has already removed the session, and the handle still holds VI_NULL
    // because it is assigned only after this.
    if (const ViStatus status = LockAtOpen(*session, mode, timeout); status != VI_SUCCESS)
        return status;
    *vi = session->id;
    return VI_SUCCESS;
}

VI_API ViStatus viOpen(ViSession sesn, ViConstRsrc name, ViAccessMode mode, ViUInt32 timeout, ViPSession vi)
{
    return trace::Logged<viOpenCall>(sesn, "viOpen", sesn, name, mode, timeout, trace::Out(vi));
}

static ViStatus viCloseCall(ViObject vi)
{
    // Closing VI_NULL is a warning, not an error, so a caller may close a handle that was never
    // opened.
    if (vi == VI_NULL)
        return VI_WARN_NULL_OBJECT;
    // No session kind is checked: resource managers, find lists and instruments are all closed
    // this way.
    return Library::Instance().Sessions().Remove(vi) ? VI_SUCCESS : VI_ERROR_INV_OBJECT;
}

VI_API ViStatus viClose(ViObject vi)
{
    return trace::Logged<viCloseCall>(vi, "viClose", vi);
}

static ViStatus viGetAttributeCall(ViObject vi, ViAttr attrName, void* attrValue)
{
    // Looked up without a kind, so attributes can be read from find lists and resource managers as
    // well as instruments.
    const auto session = FindSession(vi);
    return session ? GetAttribute(*session, attrName, attrValue) : VI_ERROR_INV_OBJECT;
}

VI_API ViStatus viGetAttribute(ViObject vi, ViAttr attrName, void* attrValue)
{
    // The attribute id travels with the value pointer, since a void pointer alone does not tell
    // what type it points to.
    return trace::Logged<viGetAttributeCall>(vi, "viGetAttribute", vi, trace::Attribute{attrName},
                                             trace::AttributeOut{attrName, attrValue});
}

static ViStatus viSetAttributeCall(ViObject vi, ViAttr attrName, ViAttrState attrValue)
{
    const auto session = FindSession(vi);
    return session ? SetAttribute(*session, attrName, attrValue) : VI_ERROR_INV_OBJECT;
}

VI_API ViStatus viSetAttribute(ViObject vi, ViAttr attrName, ViAttrState attrValue)
{
    return trace::Logged<viSetAttributeCall>(vi, "viSetAttribute", vi, trace::Attribute{attrName},
                                             trace::AttributeState{attrName, attrValue});
}

static ViStatus viStatusDescCall(ViObject vi, ViStatus status, ViChar desc[])
{
    if (!FindSession(vi))
        return VI_ERROR_INV_OBJECT;
    if (!desc)
        return VI_ERROR_USER_BUF;
    if (const char* text = StatusText(status)) {
        CopyText(text, desc);
        return VI_SUCCESS;
    }
    char text[64];
    // The text takes 32 bytes with its terminator, well within the buffer. The status is signed,
    // so the cast shows the usual hexadecimal form: -1 appears as 0xFFFFFFFF.
    std::snprintf(text, sizeof text, "Unknown status code 0x%08X.", static_cast<unsigned>(status));
    CopyText(text, desc);
    // An unknown code still fills desc; the warning tells the caller that the text is only
    // generic.
    return VI_WARN_UNKNOWN_STATUS;
}

VI_API ViStatus viStatusDesc(ViObject vi, ViStatus status, ViChar desc[])
{
    return trace::Logged<viStatusDescCall>(vi, "viStatusDesc", vi, status, trace::Out(desc));
}

}  // extern "C"
