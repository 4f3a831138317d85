#pragma once
// The channel label file's reader: a character-by-character state machine
// that applies channel definitions ("CHAN5[Pump|Off|On]") to a label table,
// honouring "//" comments and "[address]" sections. Fed any bytes in any
// chunking; it never reports anything and never writes past a label field.
#include <cstddef>
#include <string>
#include <string_view>

#include "model/ChannelLabels.h"

class LabelFileReader {
public:
    // Sections are compared with `addressText` (the card's VISA address).
    LabelFileReader(ChannelLabelTable& labels, std::string addressText);

    void Feed(std::string_view bytes);
    void Feed(char c);
    // Nothing needs finishing at the end of the file: each stored character
    // is followed by a NUL at once, so an interrupted label already ends
    // after what was stored.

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
