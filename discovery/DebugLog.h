#pragma once
// What /d tells on standard error: one line for each step of start-up.
// A log made without a stream says nothing.
#include <cstdint>
#include <ostream>
#include <string>

#include "visa/visa.h"

class DebugLog {
public:
    DebugLog() = default;
    explicit DebugLog(std::ostream& out) : m_out(&out) {}

    bool On() const { return m_out != nullptr; }
    // "cvs7316: " + text, one line, flushed so it shows before a dialog does.
    void Line(const std::string& text) const;
    // The same with the text made by makeText(), called only when the log
    // is on: for lines told once per resource, which cost nothing then.
    template <class MakeText>
    void LineFrom(const MakeText& makeText) const
    {
        if (m_out)
            Line(makeText());
    }

private:
    std::ostream* m_out = nullptr;
};

// Pieces of those lines.
// A text in double quotes, with quotes, backslashes, control characters
// and bytes above 0x7E escaped, so that a reply always stays on one line.
std::string Quoted(const std::string& text);
// A VISA status as its usual eight hexadecimal digits: "0xBFFF0011".
std::string StatusHex(ViStatus status);
// An interface type with its name where it has one: "GPIB-VXI (3)".
std::string InterfaceText(std::uint16_t type);
