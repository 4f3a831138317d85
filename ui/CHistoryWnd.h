#pragma once
// The switching history window (View menu): the history's rows newest
// first, Copy (the selected rows, or all, tab-separated as spreadsheets
// paste them) and Export CSV.
#include <string>

#include "framework/TableWnd.h"
#include "framework/UserInterface.h"
#include "model/SwitchHistory.h"

class CHistoryWnd {
public:
    CHistoryWnd(fw::CWnd& owner, const SwitchHistory& history, fw::UserInterface& ui);

    // Shown (made on first use), raised and active.
    void Show();
    bool IsShown() const;
    // The history changed: redraws when the window is on the screen.
    void Refresh();

    // What Copy puts on the clipboard: the title line and the selected rows
    // (every row when none is selected), cells separated by tabs.
    std::string CopyText() const;
    void Copy();
    // Asks for a file and writes the whole history to it as CSV.
    void ExportCsv();

    fw::CTableWnd& Table() { return m_table; }

private:
    fw::CWnd& m_owner;
    const SwitchHistory& m_history;
    fw::UserInterface& m_ui;
    fw::CTableWnd m_table;
    std::uint64_t m_shownRevision = 0;
};
