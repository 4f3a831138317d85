#pragma once
// The relay panel object: the 64 relay states, the bank shown and the
// terminal labels of every channel. It lives for the whole program, with its
// window open or closed.
#include <array>
#include <cstdint>
#include <string>

#include "model/CPanel.h"
#include "model/ChannelLabels.h"

class CPan1Obj : public CPanel {
public:
    // Default labels, then the label file `labelFileName` (sections compared
    // with `addressText`); every relay open, bank 0.
    CPan1Obj(PanelHost& host, const std::string& labelFileName, const std::string& addressText);

    void ShowPanel() override;
    // Stores every entry that is 0 or more (a negative one keeps that
    // relay's state), then refreshes the open window with the same values.
    void SetStates(const RelayStates& values);

    RelayStates m_nState{};    // by channel index: 0 open, 1 closed
    std::int32_t m_nBank = 0;  // bank shown, 0-7
    ChannelLabelTable m_labels{};
};
