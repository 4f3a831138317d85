/*
 * Shows the switching history in a table that reads its cells from the history on demand, so no
 * rows are copied here. Show() creates the table at first use. Refresh() compares the history's
 * revision with the one last drawn and skips needless redraws. Copy and export both work from the
 * history itself.
 */
#include "ui/CHistoryWnd.h"

#include "model/AtomicFile.h"

namespace {

std::string TabLine(const HistoryRow& cells)
{
    std::string line;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i)
            line += '\t';
        // A tab or line break inside a cell would split it on pasting.
        for (char c : cells[i])
            line += (c == '\t' || c == '\n' || c == '\r') ? ' ' : c;
    }
    return line + '\n';
}

}  // namespace

CHistoryWnd::CHistoryWnd(fw::CWnd& owner, const SwitchHistory& history, fw::UserInterface& ui)
    : m_owner(owner), m_history(history), m_ui(ui)
{
}

void CHistoryWnd::Show()
{
    if (!m_table.IsWindow()) {
        const HistoryRow& titles = HistoryTitles();
        // The callbacks capture this, so the object must stay at its address for as long as the
        // table can call them.
        fw::CTableWnd::Source source{
            {titles.begin(), titles.end()},
            [this] { return m_history.Size(); },
            [this](std::size_t row, std::size_t column) { return HistoryCells(m_history.At(row))[column]; }};
        m_table.Create(m_owner, "Switching History", std::move(source),
                       {{"&Copy", [this] { Copy(); }}, {"&Export CSV...", [this] { ExportCsv(); }}},
                       [this] { Copy(); });
    }
    m_table.Refresh();
    m_shownRevision = m_history.Revision();
    m_table.Present();
}

bool CHistoryWnd::IsShown() const
{
    return m_table.IsWindowVisible();
}

void CHistoryWnd::Refresh()
{
    // A hidden window keeps its old revision, and Show() brings it up to date.
    if (!IsShown() || m_shownRevision == m_history.Revision())
        return;
    m_shownRevision = m_history.Revision();
    m_table.Refresh();
}

std::string CHistoryWnd::CopyText() const
{
    std::string text = TabLine(HistoryTitles());
    std::vector<std::size_t> rows = m_table.SelectedRows();
    if (rows.empty())
        for (std::size_t row = 0; row < m_history.Size(); ++row)
            rows.push_back(row);
    // The selection may be older than the history, so rows past its end are skipped.
    for (std::size_t row : rows)
        if (row < m_history.Size())
            text += TabLine(HistoryCells(m_history.At(row)));
    return text;
}

void CHistoryWnd::Copy()
{
    fw::CTableWnd::SetClipboardText(CopyText());
}

void CHistoryWnd::ExportCsv()
{
    const auto file = m_ui.ChooseFile(true, "Export Switching History", "switching-history.csv", "CSV files (*.csv)");
    if (!file)
        return;
    // A value returned here is the reason for a failure; none means the file was written.
    if (const auto why = WriteFileAtomically(*file, m_history.ToCsv()))
        m_ui.MessageBox("The history could not be written to " + *file + ": " + *why + ".");
}
