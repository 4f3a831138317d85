#include "model/CPan1Obj.h"

#include "model/ReadLabelFile.h"
#include "res/Strings.h"

CPan1Obj::CPan1Obj(PanelHost& host, const std::string& labelFileName, const std::string& addressText)
    : CPanel(res::LoadString(res::IDS_MAIN_PANEL), host)
{
    SetDefaultLabels(m_labels);
    ReadLabelFile(labelFileName, addressText, m_labels);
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
