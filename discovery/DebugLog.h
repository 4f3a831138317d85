#pragma once
// What start-up tells on standard error: with /d one line for each step;
// without it only why the panel is not live, which is always told. A log
// made without a stream says nothing.
#include <cstdint>
#include <ostream>
#include <string>
#include <utility>

#include "instr/StatusText.h"
#include "visa/visa.h"

// Who speaks: the program each line begins with, and what follows the
// reason a card was not opened.
struct LogVoice {
    std::string program = "cvs7316";
    std::string notLive = "; the panel is not live";
};

class DebugLog {
public:
    DebugLog() = default;
    // /d: every step, and the lines always told, to `out`.
    explicit DebugLog(std::ostream& out, LogVoice voice = {}) : m_out(&out), m_tell(&out), m_voice(std::move(voice)) {}
    // Without /d: only the lines always told.
    static DebugLog TellOnly(std::ostream& out, LogVoice voice = {})
    {
        DebugLog log;
        log.m_tell = &out;
        log.m_voice = std::move(voice);
        return log;
    }
    const std::string& NotLive() const { return m_voice.notLive; }

    bool On() const { return m_out != nullptr; }
    // "cvs7316: " (the voice's program) + text, one line, flushed so it shows before a dialog does.
    void Line(const std::string& text) const;
    // The same, told with or without /d: what the user must know to make
    // sense of the panel (why it is not live).
    void Tell(const std::string& text) const;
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
    std::ostream* m_tell = nullptr;
    LogVoice m_voice;
};

// Pieces of those lines.
// A text in double quotes, with quotes, backslashes, control characters
// and bytes above 0x7E escaped, so that a reply always stays on one line.
std::string Quoted(const std::string& text);
// An interface type with its name where it has one: "GPIB-VXI (3)".
std::string InterfaceText(std::uint16_t type);
