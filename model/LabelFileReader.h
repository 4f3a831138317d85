#pragma once
// The channel label file's reader: a character-by-character state machine
// that applies channel definitions ("CHAN5[Pump|Off|On]") to a label table,
// honouring "//" comments and "[address]" sections. Fed any bytes in any
// chunking; it never reports a label line and never writes past a label
// field.
//
// Beside it, and without changing how any line is read for labels, it
// watches for interlock lines: blanks, the keyword EXCLUDE (any case), blanks,
// "[", channel numbers 0-63 separated by commas, "]". Such a line is no label
// definition for the machine (the L after EXCL ends it), so older readers
// skip it. A group applies where a definition on its line would (sections);
// a broken one is not in force and is reported with its line number, since
// a silently lost interlock is worse than a lost label.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "model/ChannelLabels.h"
#include "model/Interlocks.h"

struct InterlockProblem {
    int line = 0;
    std::string message;  // "EXCLUDE[3,x]: x is not a channel (0-63)"
    friend bool operator==(const InterlockProblem&, const InterlockProblem&) = default;
};

class LabelFileReader {
public:
    // Sections are compared with `addressText` (the card's VISA address).
    LabelFileReader(ChannelLabelTable& labels, std::string addressText);

    void Feed(std::string_view bytes);
    void Feed(char c);
    // The end of the file. Labels need nothing (each stored character is
    // followed by a NUL at once, so an interrupted label already ends after
    // what was stored); an interlock line still open is reported.
    void Finish();

    const Interlocks& GetInterlocks() const { return m_interlocks; }
    const std::vector<InterlockProblem>& GetInterlockProblems() const { return m_problems; }

private:
    enum State {
        kBetween,
        kAfterC,
        kAfterCH,
        kAfterCHA,
        kFirstDigit,
        kOneDigit,
        kTwoDigits,
        kCommon,
        kNormallyClosed,
        kNormallyOpen,
        kSectionName,
        kRestOfLineIgnored,  // a comment, or a line done with; ends at the newline
    };
    static constexpr std::size_t kMaxLabelChars = kLabelSize - 1;
    static constexpr std::size_t kMaxSectionChars = 30;

    void IgnoreRestOfLine() { m_state = kRestOfLineIgnored; }
    void Keyword(char c, char upper, State next);
    void OpenDefinition();
    void LabelChar(char c);
    void EndSection();
    char* CurrentLabel();

    enum ExcludeState {
        kExLineStart,  // blanks so far
        kExKeyword,    // some letters of EXCLUDE
        kExBeforeList,
        kExNumber,  // in the list, after a number's digits or before one
        kExAfterNumber,
        kExNone,  // not an interlock line, or done with
    };
    void WatchExclude(char c);
    void ExcludeNumberEnds();
    void ExcludeProblem(std::string what);
    void ExcludeEnds();

    ExcludeState m_ex = kExLineStart;
    std::size_t m_exMatched = 0;
    int m_exNumber = -1;  // -1 before a digit
    ChannelSet m_exChannels;
    std::string m_exText;  // the line so far, for messages
    bool m_exLineSkipped = false;
    int m_line = 1;
    Interlocks m_interlocks;
    std::vector<InterlockProblem> m_problems;

    ChannelLabelTable& m_labels;
    const std::string m_address;
    State m_state = kBetween;
    bool m_afterSlash = false;  // the character before was a slash
    bool m_skipping = false;
    int m_channel = 0;
    std::size_t m_index = 0;
    char m_name[kMaxSectionChars + 1] = {};
    std::size_t m_nameLength = 0;
};
