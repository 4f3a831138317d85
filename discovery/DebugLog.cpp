#include "discovery/DebugLog.h"

#include <cstdio>

void DebugLog::Line(const std::string& text) const
{
    if (m_out)
        *m_out << m_voice.program << ": " << text << std::endl;
}

void DebugLog::Tell(const std::string& text) const
{
    if (m_tell)
        *m_tell << m_voice.program << ": " << text << std::endl;
}

std::string Quoted(const std::string& text)
{
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20 || c > 0x7E) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        } else {
            out += char(c);
        }
    }
    return out + "\"";
}

std::string InterfaceText(std::uint16_t type)
{
    const char* name = type == VI_INTF_GPIB       ? "GPIB "
                       : type == VI_INTF_VXI      ? "VXI "
                       : type == VI_INTF_GPIB_VXI ? "GPIB-VXI "
                       : type == VI_INTF_TCPIP    ? "TCPIP "
                                                  : "";
    return name + std::string("(") + std::to_string(type) + ")";
}
