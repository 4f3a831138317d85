#include "discovery/ResourceProbe.h"

#include <cstdio>

#include "discovery/DebugLog.h"
#include "discovery/LanGateway.h"
#include "res/Strings.h"

namespace {

constexpr std::uint16_t kManfId = 0xFFF;
constexpr std::uint16_t kModelCode = 0x228;
constexpr std::uint16_t kModelMask = 0xFFF;
constexpr int kLastCard = 99;
constexpr int kFirstHighCard = 9;

bool BeginsWith(const std::string& text, const std::string& prefix)
{
    return text.starts_with(prefix);
}

// The words of a result, made only when they are asked for.
template <class MakeText>
std::string Why(bool explain, const MakeText& makeText)
{
    return explain ? std::string(makeText()) : std::string();
}

ProbeResult Skip(std::string why)
{
    return {false, false, std::move(why)};
}

// A result of one of the switchbox rules, told after the interface type.
ProbeResult AfterType(ProbeResult result, bool explain, const std::string& type)
{
    if (explain)
        result.why = type + ", " + result.why;
    return result;
}

std::string Hex3(std::uint16_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%03X", value);
    return text;
}

std::string CardTypeQuery(int card)
{
    char query[32];
    std::snprintf(query, sizeof query, "SYST:CTYP? %d\n", card);
    return query;
}

}  // namespace

bool IsR7316Register(std::uint16_t manfId, std::uint16_t modelCode)
{
    return manfId == kManfId && (modelCode & kModelMask) == kModelCode;
}

ProbeResult ProbeSwitchbox(const VisaEntryPoints& visa, ViSession vi, bool explain)
{
    const auto idn = Query(visa, vi, "*IDN?");
    if (!idn)
        return Skip(Why(explain, [] { return "no reply to *IDN?"; }));
    if (!BeginsWith(*idn, res::LoadString(res::IDS_SWITCHBOX_ID)))
        return Skip(Why(explain, [&] { return "*IDN? reply " + Quoted(*idn) + " is no switchbox"; }));
    const std::string r7316 = res::LoadString(res::IDS_R7316_ID);
    for (int card = 1; card <= kLastCard; ++card) {
        const auto reply = Query(visa, vi, CardTypeQuery(card));
        const auto at = [&] { return "switchbox " + Quoted(*idn) + ", card " + std::to_string(card); };
        // A query that cannot be written or read ends the search as "NONE" does.
        if (!reply)
            return Skip(Why(explain, [&] { return at() + " gave no reply, no R7316 before it"; }));
        if (BeginsWith(*reply, "NONE"))
            return Skip(Why(explain, [&] { return at() + " answered " + Quoted(*reply) + ", no R7316 before it"; }));
        if (BeginsWith(*reply, r7316))
            return {true, card >= kFirstHighCard, Why(explain, [&] { return at() + " answered " + Quoted(*reply); })};
    }
    return Skip(Why(
        explain, [&] { return "switchbox " + Quoted(*idn) + ": no R7316 in cards 1-" + std::to_string(kLastCard); }));
}

ProbeResult ProbeResource(const VisaEntryPoints& visa, ViSession rm, const std::string& resource, bool acceptAny,
                          bool explain)
{
    OpenResult opened = OpenResource(visa, rm, resource);
    if (opened.status != VI_SUCCESS)
        return Skip(Why(explain, [&] { return "open returned " + StatusDescription(opened.status); }));
    const ViSession vi = opened.session.Get();
    const Attr16 intf = ReadAttr16(visa, vi, VI_ATTR_INTF_TYPE);
    if (intf.status != VI_SUCCESS)
        return Skip(Why(explain, [&] { return "interface type unreadable, " + StatusDescription(intf.status); }));
    const std::string type = Why(explain, [&] { return "interface " + InterfaceText(intf.value); });
    if (acceptAny)
        return {true, false, Why(explain, [&] { return type + ", not identified (/n)"; })};

    switch (intf.value) {
    case VI_INTF_GPIB:
        return AfterType(ProbeSwitchbox(visa, vi, explain), explain, type);
    case VI_INTF_VXI:
    case VI_INTF_GPIB_VXI: {
        const Attr16 manf = ReadAttr16(visa, vi, VI_ATTR_MANF_ID);
        const Attr16 model = ReadAttr16(visa, vi, VI_ATTR_MODEL_CODE);
        if (manf.status != VI_SUCCESS || model.status != VI_SUCCESS)
            return Skip(Why(explain, [&] { return type + ", manufacturer id or model code unreadable"; }));
        return {IsR7316Register(manf.value, model.value), false, Why(explain, [&] {
                    return type + ", manufacturer id " + Hex3(manf.value) + ", model code " + Hex3(model.value);
                })};
    }
    case VI_INTF_TCPIP:
        // A switchbox on the LAN, itself or behind a LAN-to-GPIB gateway.
        if (!SwitchboxBehindLan(resource))
            return Skip(Why(explain, [&] { return type + ", not a VXI-11 instrument or gateway address"; }));
        return AfterType(ProbeSwitchbox(visa, vi, explain), explain, type);
    default:
        return Skip(Why(explain, [&] { return type + " is not searched"; }));
    }
}
