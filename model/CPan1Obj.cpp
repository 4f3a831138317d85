#include "model/CPan1Obj.h"

#include "model/ReadLabelFile.h"
#include "res/Strings.h"

CPan1Obj::CPan1Obj(PanelHost& host, const std::string& labelFileName, const std::string& addressText)
    : CPanel(res::LoadString(res::IDS_MAIN_PANEL), host, PanelId::Relay)
{
    SetDefaultLabels(m_labels);
    m_interlocks = ReadLabelFile(labelFileName, addressText, m_labels);
    // m_nState and m_nBank start at 0 (every relay open, bank 0) from their
    // initialisers; start-up then brings them in line with the card.
}

void CPan1Obj::ShowPanel()
{
    m_pWnd = m_host.CreateRelayPanelWnd(*this);
    m_host.SetShownPanel(0, this);
}

void CPan1Obj::SetStates(const RelayStates& values)
{
    for (std::size_t n = 0; n < values.size(); ++n)
        if (values[n] >= 0)
            m_nState[n] = values[n];
    // The window was created by CreateRelayPanelWnd, so it is a relay window.
    if (auto* wnd = dynamic_cast<CRelayPanelWnd*>(m_pWnd))
        wnd->UpdateRelayStates(values);
}

std::int32_t CPan1Obj::RecordCommanded(int index, std::int32_t state)
{
    const auto n = std::size_t(index);
    RelayStates one;
    one.fill(-1);
    one[n] = m_check[n].Commanded(state);
    SetStates(one);
    return m_nState[n];
}

void CPan1Obj::SetCommandedStates(const RelayStates& values)
{
    RelayStates shown = values;
    for (std::size_t n = 0; n < values.size(); ++n)
        if (values[n] >= 0)
            shown[n] = m_check[n].Commanded(values[n]);
    SetStates(shown);
}

void CPan1Obj::SetReportedStates(const RelayStates& values)
{
    m_changedOutside.reset();
    for (std::size_t n = 0; n < values.size(); ++n) {
        const bool markedBefore = m_check[n].outside;
        m_check[n].Reported(values[n]);
        // A mark still shown from an earlier read-back is no new change.
        if (m_check[n].outside && (!markedBefore || m_check[n].reported != m_nState[n]))
            m_changedOutside.set(n);
    }
    SetStates(values);
}

void CPan1Obj::ClearOutsideMarks()
{
    bool any = false;
    for (RelayCheck& check : m_check) {
        any = any || check.outside;
        check.outside = false;
    }
    if (any) {
        RelayStates keep;
        keep.fill(-1);  // every state kept; the window takes the new looks
        SetStates(keep);
    }
}

void CPan1Obj::MarkUnread(int index)
{
    m_check[std::size_t(index)].ReadBackFailed();
    RelayStates keep;
    keep.fill(-1);  // every state kept; the window takes the new look
    SetStates(keep);
}

void CPan1Obj::MarkAllUnread()
{
    for (RelayCheck& check : m_check)
        check.ReadBackFailed();
    RelayStates keep;
    keep.fill(-1);  // every state kept; the window takes the new looks
    SetStates(keep);
}

bool CPan1Obj::CardNotRead()
{
    bool changed = false;
    for (RelayCheck& check : m_check) {
        const RelayLook before = check.Look();
        check.CardNotRead();
        changed = changed || check.Look() != before;
    }
    if (changed) {
        RelayStates keep;
        keep.fill(-1);  // every state kept; the window takes the new looks
        SetStates(keep);
    }
    return changed;
}
