/*
 * Turns the command-line options into one instrument module, live or non-live, and fills the
 * caller's connection record on the way. FindInstrument works through a chain in which each step
 * needs the one before: VISA library, its entry points, the card's driver, the resource manager,
 * then either the named resource or a search. Both routes meet in Connect, which records the
 * address attributes and passes on to OpenInstrument, where the driver has the last word.
 * Whichever step ends the chain leaves its result in m_module, which FindInstrument moves out to
 * the caller. A finder serves for one run, since that move and the handover of the driver empty
 * its members.
 */
#include "discovery/CInstrFinder.h"

#include <vector>

#include "cvr7316/cvr7316.h"
#include "discovery/CandidateRule.h"
#include "discovery/ChooseCard.h"
#include "discovery/LanGateway.h"
#include "discovery/ResourceProbe.h"
#include "framework/Color.h"
#include "instr/CInstrLive.h"
#include "instr/CInstrSim.h"

namespace {

// Tried in this order; LoadVisa stops at the first name that loads.
constexpr const char* kVisaNames[] = {"libvisa.so", "libvisa.so.0"};
constexpr const char* kDriverName = "cvr7316_32.so";
constexpr const char* kSearchExpression = "?*INSTR";
constexpr fw::COLORREF kLiveColor = fw::RGB(0, 255, 0);
// How every line that says why the panel is not live ends.

// A 16-bit attribute as a signed value, -1 when it cannot be read.
int SignedAttr(const Attr16& attr)
{
    // The cast makes values from 0x8000 up negative, so 0xFFFF also comes out as -1. Callers
    // therefore test for >= 0 rather than looking at the status again.
    return attr.status == VI_SUCCESS ? std::int16_t(attr.value) : -1;
}

// A device without a secondary address reports VI_NO_SEC_ADDR; it still has
// a GPIB address, so it counts as secondary 0 rather than as unreadable.
int SecondaryAddress(const Attr16& attr)
{
    // This must come before SignedAttr: VI_NO_SEC_ADDR is 0xFFFF, which would turn into -1 and
    // make Connect drop the whole GPIB address.
    if (attr.status == VI_SUCCESS && attr.value == VI_NO_SEC_ADDR)
        return 0;
    return SignedAttr(attr);
}

// Why a VISA library found by name was the one taken, for /d.
std::string OriginText(fw::LibraryOrigin origin)
{
    switch (origin) {
    case fw::LibraryOrigin::LoaderPath:
        return "found on the loader path, where a system VISA comes first";
    case fw::LibraryOrigin::PrivateFolder:
        return "none on the loader path, so the panel's own from its private folder";
    default:
        // An empty text makes Load leave out the bracketed reason.
        return {};
    }
}

}  // namespace

std::unique_ptr<CInstr> DiscoverInstrument(const CommandLineOptions& options, fw::LibraryLoader& loader,
                                           fw::UserInterface& ui, ConnectionInfo& conn, const DebugLog& log)
{
    // The finder is a temporary: the module has already been moved into the return value when its
    // members are destroyed, so that cleanup cannot touch the result.
    return CInstrFinder(options, loader, ui, conn, log).FindInstrument();
}

CInstrFinder::CInstrFinder(const CommandLineOptions& options, fw::LibraryLoader& loader, fw::UserInterface& ui,
                           ConnectionInfo& conn, const DebugLog& log)
    : m_options(options), m_loader(loader), m_ui(ui), m_conn(conn), m_log(log)
{
}

std::unique_ptr<CInstr> CInstrFinder::FindInstrument()
{
    // The number that stands unless ChooseCard, which only the search route reaches, changes it.
    m_conn.m_nCardNumber = 1;
    // Held until a module exists: OpenInstrument and CreateNonLiveInstr each end it once they have
    // set m_module.
    m_wait.emplace(m_ui);

    m_visaLibrary = LoadVisa();
    if (m_visaLibrary)
        m_visa = BindVisa(*m_visaLibrary);
    if (m_visaLibrary && !m_visa.Complete())
        m_log.Line("the VISA library lacks " + m_visa.Missing());
    // Covers three cases, told apart in the message below: a library that loaded but lacks entry
    // points, a --visa file that did not load, and no library found by name.
    if (!m_visaLibrary || !m_visa.Complete()) {
        NonLiveWithMessage(res::IDS_NO_VISA, m_visaLibrary ? "the VISA library lacks " + m_visa.Missing()
                                             : m_options.visaFile
                                                 ? "the VISA library " + Quoted(*m_options.visaFile) +
                                                       " named by --visa cannot be loaded: " + m_visaError
                                                 : std::string("no VISA library (libvisa.so) was found"));
        return std::move(m_module);
    }
    // Loaded only after VISA has proved usable, so when both are absent the user is told about
    // VISA.
    m_driver = Load(kDriverName);
    if (m_driver && !m_driver->Symbol("cvr7316_init"))
        m_log.Line(std::string(kDriverName) + " lacks cvr7316_init");
    // cvr7316_init is the one entry point the driver must have. OpenInstrument looks up two more
    // and does without them if they are absent.
    if (!m_driver || !m_driver->Symbol("cvr7316_init")) {
        NonLiveWithMessage(res::IDS_NO_DRIVER, std::string("the card's driver ") + kDriverName +
                                                   (m_driver ? " lacks cvr7316_init" : " was not found"));
        return std::move(m_module);
    }
    ViSession rm = VI_NULL;
    // VISA errors are negative and warnings positive, so a warning here still lets discovery go
    // on.
    if (const ViStatus status = m_visa.openDefaultRM(&rm); status < VI_SUCCESS) {
        m_log.Line("viOpenDefaultRM returned " + StatusDescription(status));
        NonLiveWithMessage(res::IDS_RM_FAILED, "the VISA resource manager cannot be opened: " + StatusWords(status));
        return std::move(m_module);
    }
    // From here the session has an owner, so the later returns need no close call of their own.
    m_rm = VisaObject(m_visa, rm);

    if (m_options.resource) {
        m_log.Line("opening " + Quoted(*m_options.resource) + " directly (/a), without a search");
        Connect(*m_options.resource);  // no card choice: the card number stays 1
    } else {
        SearchAndConnect();
    }
    // Only a successful cvr7316_init sets m_live, so this line is not logged for a card that was
    // found but refused.
    if (m_live)
        m_log.Line("card chosen: " + Quoted(m_conn.m_strAddress) + ", card number " +
                   std::to_string(m_conn.m_nCardNumber) + ", slot " + std::to_string(m_conn.m_nSlot) +
                   ", logical address " + std::to_string(m_conn.m_nLogicalAddr) + ", interface " +
                   InterfaceText(m_conn.m_nIntfType) + "; panel live");
    // std::move is required because m_module is a member, which a return statement would otherwise
    // try to copy.
    return std::move(m_module);
}

std::unique_ptr<fw::DynamicLibrary> CInstrFinder::Load(const std::string& name, bool tellWhy)
{
    auto library = m_loader.Load(name);
    if (!library) {
        // Asked for straight after the failed load, while the loader's last error still belongs to
        // this name.
        const std::string error = m_loader.LastError();
        m_log.Line("cannot load " + name + ": " + (error.empty() ? "not found" : error));
    } else {
        const std::string path = library->Path();
        const std::string why = tellWhy ? OriginText(library->Origin()) : std::string();
        m_log.Line("loaded " + name + " from " + (path.empty() ? "an unknown path" : path) +
                   (why.empty() ? "" : " (" + why + ")"));
    }
    return library;
}

std::unique_ptr<fw::DynamicLibrary> CInstrFinder::LoadVisa()
{
    // A file named by --visa is the only one tried: if it fails, the result is null and the names
    // below are not used instead.
    if (m_options.visaFile) {
        auto library = m_loader.LoadFile(*m_options.visaFile);
        m_visaError = library ? std::string() : m_loader.LastError();
        // Gives FindInstrument's message a reason to print even when the loader supplies none.
        if (m_visaError.empty() && !library)
            m_visaError = "not found";
        if (library)
            m_log.Line("loaded the VISA library " + Quoted(*m_options.visaFile) + " named by --visa, at " +
                       library->Path());
        else
            m_log.Line("cannot load the VISA library " + Quoted(*m_options.visaFile) +
                       " named by --visa: " + m_visaError);
        return library;
    }
    for (const char* name : kVisaNames)
        if (auto library = Load(name, true))
            return library;
    return nullptr;
}

// Probes each resource found, lets PickCandidate decide what to do with the accepted ones, then
// connects. The early returns have all created the non-live module first and skip ChooseCard.
void CInstrFinder::SearchAndConnect()
{
    const bool noIdent = m_options.noIdent;
    std::vector<std::string> candidates;
    bool highCard = false;

    ViFindList list = VI_NULL;
    ViUInt32 count = 0;
    ViChar desc[VI_FIND_BUFLEN] = {};
    const std::string search = std::string("viFindRsrc ") + Quoted(kSearchExpression);
    if (const ViStatus status = m_visa.findRsrc(m_rm.Get(), kSearchExpression, &list, &count, desc);
        status < VI_SUCCESS) {
        m_log.Line(search + " returned " + StatusDescription(status));
        LogLanDiscovery();
        NonLiveWithMessage(res::IDS_NOT_FOUND,
                           "no R7316 found: the resource search found nothing (" + StatusWords(status) + ")");
        return;
    }
    m_log.Line(search + " found " + std::to_string(count) + (count == 1 ? " resource" : " resources"));
    LogLanDiscovery();
    // Wrapped only after viFindRsrc succeeded, since a failed search leaves no list to close.
    VisaObject findList(m_visa, list);
    for (ViUInt32 i = 0; i < count; ++i) {
        // viFindRsrc has already put the first resource in desc, so viFindNext is called only from
        // the second on: a count of 3 means two calls. Calling it at i = 0 would lose the first
        // resource.
        if (i > 0 && m_visa.findNext(list, desc) < VI_SUCCESS) {
            m_log.Line("viFindNext failed after " + std::to_string(i) + " resources");
            break;  // the list ended early: nothing more to probe
        }
        // Makes sure the buffer ends in a terminator before it is used as a C string.
        desc[VI_FIND_BUFLEN - 1] = '\0';
        const ProbeResult probe = ProbeResource(m_visa, m_rm.Get(), desc, noIdent, m_log.On());
        m_log.LineFrom(
            [&] { return "resource " + Quoted(desc) + (probe.accepted ? " taken: " : " skipped: ") + probe.why; });
        if (probe.accepted)
            candidates.emplace_back(desc);
        // Gathered from every probe, including those of resources that were not accepted.
        highCard = highCard || probe.highCard;
    }
    // Closes the list now rather than at the end of the method, so it does not stay open while the
    // user chooses or the driver opens the card.
    findList.Reset();

    // pick.index counts within candidates, not within the resources searched, and is used only for
    // Connect.
    const CandidatePick pick = PickCandidate(candidates, noIdent, highCard);
    switch (pick.kind) {
    case CandidatePick::NotFound:
        m_log.Line("no resource is an R7316");
        NonLiveWithMessage(res::IDS_NOT_FOUND, "no R7316 found among the " + std::to_string(count) +
                                                   (count == 1 ? " resource" : " resources") + " searched");
        return;
    case CandidatePick::Connect:
        m_log.Line("connecting to " + Quoted(candidates[pick.index]) +
                   (candidates.size() == 1 ? ", the only candidate" : ", the GPIB-VXI one of the pair"));
        Connect(candidates[pick.index]);
        break;
    // May come up with a single candidate too, hence the singular wording in the log line.
    case CandidatePick::Ask: {
        m_log.Line("asking the user to choose among " + std::to_string(candidates.size()) +
                   (candidates.size() == 1 ? " candidate" : " candidates"));
        std::string chosen;
        // Any answer but IDOK counts as cancelling. No message box follows, as the user already
        // knows the reason.
        if (m_ui.ChooseOne(candidates, chosen) != fw::IDOK) {
            m_log.Line("the choice was cancelled");
            CreateNonLiveInstr();
            return;
        }
        m_log.Line("the user chose " + Quoted(chosen));
        Connect(chosen);
        break;
    }
    }
    // Reached whether or not the driver accepted the resource. m_module is set in both cases,
    // because OpenInstrument creates the non-live module on refusal, so the dereference is valid.
    ChooseCard(*m_module, m_conn, m_ui);
}

void CInstrFinder::LogLanDiscovery()
{
    // The report entry point may be null even when the VISA library counts as complete, so it is
    // tested before use.
    if (!m_visa.lanDiscoveryReport || !m_log.On())
        return;
    std::string report(4096, '\0');
    if (m_visa.lanDiscoveryReport(report.data(), static_cast<ViUInt32>(report.size())) < VI_SUCCESS)
        return;
    // Cuts the buffer at the first terminator, so the unused zeros do not reach the log.
    report.resize(report.find('\0'));
    for (std::size_t at = 0; at < report.size();) {
        // The last line may have no newline; find then gives npos and min brings it back to the
        // end. For "a\nb" the passes log "a" (end 1) and "b" (end 3), then at becomes 4 and the
        // loop stops.
        const std::size_t end = std::min(report.find('\n', at), report.size());
        m_log.Line("LAN discovery: " + report.substr(at, end - at));
        at = end + 1;
    }
}

// Records where the resource sits using a short session of its own, then hands the name to the
// driver. Address sources are tried in order, VXI, GPIB, then the LAN resource text, and a later
// one is used only while slot and logical address are both still unknown.
void CInstrFinder::Connect(const std::string& resource)
{
    m_conn.m_strAddress = resource;
    // -1 stands for unknown here, and the fallbacks below test for it, so both fields must be
    // cleared before any attribute is read.
    m_conn.m_nSlot = -1;
    m_conn.m_nLogicalAddr = -1;

    // Its status is not tested: a resource that did not open simply has no
    // attributes, and the driver then refuses it too.
    OpenResult opened = OpenResource(m_visa, m_rm.Get(), resource);
    const bool attributesRead = bool(opened.session);
    if (opened.session) {
        const ViSession vi = opened.session.Get();
        const Attr16 slot = ReadAttr16(m_visa, vi, VI_ATTR_SLOT);
        if (slot.status >= VI_SUCCESS)
            m_conn.m_nSlot = slot.value;
        const Attr16 la = ReadAttr16(m_visa, vi, VI_ATTR_VXI_LA);
        if (la.status >= VI_SUCCESS)
            m_conn.m_nLogicalAddr = la.value;

        // No VXI address: a GPIB one, written as 10000 + 100 x primary + secondary.
        if (m_conn.m_nSlot == -1 && m_conn.m_nLogicalAddr == -1) {
            const int primary = SignedAttr(ReadAttr16(m_visa, vi, VI_ATTR_GPIB_PRIMARY_ADDR));
            const int secondary = SecondaryAddress(ReadAttr16(m_visa, vi, VI_ATTR_GPIB_SECONDARY_ADDR));
            // Primary 9 with secondary 14 gives (9 + 100) * 100 + 14 = 10914; without a secondary
            // address it is 10900. If either part is unreadable, the address stays -1 and the LAN
            // fallback gets its turn.
            if (primary >= 0 && secondary >= 0)
                m_conn.m_nLogicalAddr = (primary + 100) * 100 + secondary;
        }
        // A switchbox on the LAN has its GPIB address in the resource text.
        if (m_conn.m_nSlot == -1 && m_conn.m_nLogicalAddr == -1)
            if (const auto gateway = SwitchboxBehindLan(resource))
                m_conn.m_nLogicalAddr = GatewayLogicalAddress(*gateway);
        const Attr16 intf = ReadAttr16(m_visa, vi, VI_ATTR_INTF_TYPE);
        if (intf.status == VI_SUCCESS)
            m_conn.m_nIntfType = intf.value;
        // Closed before OpenInstrument, so this session is gone when the driver opens the same
        // resource.
        opened.session.Reset();
    }
    m_log.Line(Quoted(resource) + ": slot " + std::to_string(m_conn.m_nSlot) + ", logical address " +
               std::to_string(m_conn.m_nLogicalAddr) + ", interface " + InterfaceText(m_conn.m_nIntfType) +
               (attributesRead ? "" : ", open returned " + StatusDescription(opened.status)));
    OpenInstrument(resource);
}

// Has the driver open the card and creates the module that matches the outcome. It needs m_driver
// loaded with cvr7316_init present, which FindInstrument has checked, and m_nIntfType filled by
// Connect, which the reset decision reads.
void CInstrFinder::OpenInstrument(const std::string& resource)
{
    const auto init = m_driver->Bind<decltype(&cvr7316_init)>("cvr7316_init");
    const auto timeOut = m_driver->Bind<decltype(&cvr7316_timeOut)>("cvr7316_timeOut");
    const auto detect = m_driver->Bind<decltype(&cvr7316_errorQueryDetect)>("cvr7316_errorQueryDetect");

    // A card reached directly over the backplane is always reset, unless
    // the caller keeps its relays.
    const bool direct = m_conn.m_nIntfType == VI_INTF_VXI && m_options.resetDirectVxi;
    const ViBoolean reset = direct || m_options.reset;
    // A writable copy, because the driver takes the resource name as a non-const character
    // pointer.
    std::string name = resource;
    ViSession vi = VI_NULL;
    const ViStatus status = init(name.data(), VI_FALSE, reset, &vi);
    // When both causes of a reset apply, the log names the direct VXI one.
    m_log.Line("cvr7316_init " + Quoted(resource) +
               (!reset   ? " with reset off"
                : direct ? " with reset on (direct VXI)"
                         : " with reset on (/r)") +
               " returned " + StatusDescription(status));
    // Stricter than the test on the resource manager: a positive warning status also ends in the
    // non-live module. The reason goes to the log's output without a message box.
    if (status != VI_SUCCESS) {
        m_log.Tell(resource + ": " + StatusWords(status) + m_log.NotLive());
        CreateNonLiveInstr();
        return;
    }
    m_live = true;
    m_conn.m_crInstr = kLiveColor;
    // Time-out and error detection are set on the fresh session before the module receives it, and
    // each is skipped when the driver lacks the function.
    if (timeOut)
        timeOut(vi, m_conn.m_nTimeoutMs);
    if (detect)
        detect(vi, VI_TRUE);
    // Ownership of the driver library passes to the live module, which goes on calling into it
    // after this finder is gone. m_driver is empty from here on and must not be used again.
    m_module = std::make_unique<CInstrLive>(vi, std::move(m_driver), m_conn, m_ui);
    m_wait.reset();
}

// Shared ending of every failure and of a cancelled choice. m_live keeps its initial false, and a
// driver already loaded stays with the finder and is released with it.
void CInstrFinder::CreateNonLiveInstr()
{
    m_log.Line("panel non-live");
    m_conn.m_crInstr = fw::PanelColor(fw::kDarkGrey, {});
    m_module = std::make_unique<CInstrSim>();
    m_wait.reset();
}

void CInstrFinder::NonLiveWithMessage(res::StringId message, const std::string& why)
{
    // The reason is told before the message box opens, so it is already out while the box waits
    // for an answer.
    m_log.Tell(why + m_log.NotLive());
    m_log.Line("message " + Quoted(res::LoadString(message)));
    m_ui.MessageBox(res::LoadString(message));
    CreateNonLiveInstr();
}
