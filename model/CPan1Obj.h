#pragma once
// The relay panel object: the 64 relay states, what was commanded and read
// back for each, the bank shown and the terminal labels of every channel. It lives for the whole program, with its
// window open or closed.
#include <array>
#include <cstdint>
#include <string>

#include "model/CPanel.h"
#include "model/ChannelLabels.h"
#include "model/ReadLabelFile.h"
#include "model/RelayCheck.h"

class CPan1Obj : public CPanel {
public:
    // Default labels, then the label file `labelFileName` (sections compared
    // with `addressText`); every relay open, bank 0.
    CPan1Obj(PanelHost& host, const std::string& labelFileName, const std::string& addressText);

    void ShowPanel() override;
    // Stores every entry that is 0 or more (a negative one keeps that
    // relay's state), then refreshes the open window with the same values.
    void SetStates(const RelayStates& values);

    // A relay the card switched without error; stores and returns the state
    // to show (RelayCheck::Commanded) and hands it to the open window.
    std::int32_t RecordCommanded(int index, std::int32_t state);
    // Commands the card took for every entry that is 0 or more, then
    // SetStates with the states to show.
    void SetCommandedStates(const RelayStates& values);
    // The whole card read back: every check learns the card's state, then
    // SetStates with it. m_changedOutside tells which relays the card
    // reports switched without the panel asking.
    void SetReportedStates(const RelayStates& values);
    // Ends the outside marks of a read-back (they last a few seconds);
    // refreshes the open window when one was shown.
    void ClearOutsideMarks();
    // The relay a switch of which failed: what the card reports next may
    // be the panel's own doing (RelayCheck::SwitchFailed).
    void SwitchFailed(int index) { m_check[std::size_t(index)].SwitchFailed(); }
    // A switch of this relay failed and the card's states could not be read;
    // the open window takes the look.
    void MarkUnread(int index);
    // The same for a switch of the whole card; refreshes the open window.
    void MarkAllUnread();
    // Any read-back failed: every relay neither read nor commanded without
    // error is unknown (RelayCheck::CardNotRead). Refreshes the open window
    // and returns true when a look changed.
    bool CardNotRead();

    RelayStates m_nState{};                           // by channel index: 0 open, 1 closed; what the panel shows
    std::array<RelayCheck, kChannelCount> m_check{};  // by channel index
    std::int32_t m_nBank = 0;                         // bank shown, 0-7
    ChannelLabelTable m_labels{};
    ChannelSet m_changedOutside;       // by the last read-back
    LabelFileInterlocks m_interlocks;  // the label file's EXCLUDE groups, read with the labels
};
