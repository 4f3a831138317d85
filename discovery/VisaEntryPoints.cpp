#include "discovery/VisaEntryPoints.h"

#include <array>
#include <cstring>
#include <utility>

bool VisaEntryPoints::Complete() const
{
    return openDefaultRM && findRsrc && findNext && open && getAttribute && write && read && close && flush;
}

std::string VisaEntryPoints::Missing() const
{
    const std::pair<bool, const char*> points[] = {{openDefaultRM, "viOpenDefaultRM"},
                                                   {findRsrc, "viFindRsrc"},
                                                   {findNext, "viFindNext"},
                                                   {open, "viOpen"},
                                                   {getAttribute, "viGetAttribute"},
                                                   {write, "viWrite"},
                                                   {read, "viRead"},
                                                   {close, "viClose"},
                                                   {flush, "viFlush"}};
    std::string names;
    for (const auto& [bound, name] : points)
        if (!bound)
            names.append(names.empty() ? "" : " ").append(name);
    return names;
}

VisaEntryPoints BindVisa(const fw::DynamicLibrary& library)
{
    VisaEntryPoints visa;
    visa.openDefaultRM = library.Bind<decltype(visa.openDefaultRM)>("viOpenDefaultRM");
    visa.findRsrc = library.Bind<decltype(visa.findRsrc)>("viFindRsrc");
    visa.findNext = library.Bind<decltype(visa.findNext)>("viFindNext");
    visa.open = library.Bind<decltype(visa.open)>("viOpen");
    visa.getAttribute = library.Bind<decltype(visa.getAttribute)>("viGetAttribute");
    visa.write = library.Bind<decltype(visa.write)>("viWrite");
    visa.read = library.Bind<decltype(visa.read)>("viRead");
    visa.close = library.Bind<decltype(visa.close)>("viClose");
    visa.flush = library.Bind<decltype(visa.flush)>("viFlush");
    visa.lanDiscoveryReport = library.Bind<decltype(visa.lanDiscoveryReport)>("cvsLanDiscoveryReport");
    return visa;
}

VisaObject::VisaObject(VisaObject&& other) noexcept
    : m_visa(std::exchange(other.m_visa, nullptr)), m_handle(std::exchange(other.m_handle, VI_NULL))
{
}

VisaObject& VisaObject::operator=(VisaObject&& other) noexcept
{
    if (this != &other) {
        Reset();
        m_visa = std::exchange(other.m_visa, nullptr);
        m_handle = std::exchange(other.m_handle, VI_NULL);
    }
    return *this;
}

void VisaObject::Reset()
{
    if (m_visa)
        m_visa->close(m_handle);
    m_visa = nullptr;
    m_handle = VI_NULL;
}

OpenResult OpenResource(const VisaEntryPoints& visa, ViSession rm, const std::string& resource)
{
    OpenResult result;
    ViSession vi = VI_NULL;
    result.status = visa.open(rm, resource.c_str(), VI_NULL, 0, &vi);
    if (result.status >= VI_SUCCESS)
        result.session = VisaObject(visa, vi);
    return result;
}

Attr16 ReadAttr16(const VisaEntryPoints& visa, ViSession vi, ViAttr attribute)
{
    std::array<unsigned char, 16> buffer{};
    const ViStatus status = visa.getAttribute(vi, attribute, buffer.data());
    std::uint16_t value = 0;
    std::memcpy(&value, buffer.data(), sizeof value);
    return {status, value};
}

std::optional<std::string> Query(const VisaEntryPoints& visa, ViSession vi, const std::string& query)
{
    ViUInt32 written = 0;
    if (visa.write(vi, reinterpret_cast<ViConstBuf>(query.data()), ViUInt32(query.size()), &written) < VI_SUCCESS)
        return std::nullopt;
    std::array<ViByte, kMaxReply> reply{};
    ViUInt32 count = 0;
    if (visa.read(vi, reply.data(), kMaxReply, &count) < VI_SUCCESS)
        return std::nullopt;
    if (count > kMaxReply)
        count = kMaxReply;
    return std::string(reinterpret_cast<const char*>(reply.data()), count);
}
