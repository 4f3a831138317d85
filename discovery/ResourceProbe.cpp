#include "discovery/ResourceProbe.h"

#include <cstdio>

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

ProbeResult ProbeSwitchbox(const VisaEntryPoints& visa, ViSession vi)
{
    const auto idn = Query(visa, vi, "*IDN?");
    if (!idn || !BeginsWith(*idn, res::LoadString(res::IDS_SWITCHBOX_ID)))
        return {};
    const std::string r7316 = res::LoadString(res::IDS_R7316_ID);
    for (int card = 1; card <= kLastCard; ++card) {
        const auto reply = Query(visa, vi, CardTypeQuery(card));
        // A query that cannot be written or read ends the search as "NONE" does.
        if (!reply || BeginsWith(*reply, "NONE"))
            return {};
        if (BeginsWith(*reply, r7316))
            return {true, card >= kFirstHighCard};
    }
    return {};
}

ProbeResult ProbeResource(const VisaEntryPoints& visa, ViSession rm, const std::string& resource, bool acceptAny)
{
    OpenResult opened = OpenResource(visa, rm, resource);
    if (opened.status != VI_SUCCESS)
        return {};
    const ViSession vi = opened.session.Get();
    const Attr16 intf = ReadAttr16(visa, vi, VI_ATTR_INTF_TYPE);
    if (intf.status != VI_SUCCESS)
        return {};
    if (acceptAny)
        return {true, false};

    switch (intf.value) {
    case VI_INTF_GPIB:
        return ProbeSwitchbox(visa, vi);
    case VI_INTF_VXI:
    case VI_INTF_GPIB_VXI: {
        const Attr16 manf = ReadAttr16(visa, vi, VI_ATTR_MANF_ID);
        const Attr16 model = ReadAttr16(visa, vi, VI_ATTR_MODEL_CODE);
        if (manf.status != VI_SUCCESS || model.status != VI_SUCCESS)
            return {};
        return {IsR7316Register(manf.value, model.value), false};
    }
    default:
        return {};
    }
}
