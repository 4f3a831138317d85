/*
 * Creates the status window through the host, then registers itself as shown.
 */
#include "model/CStatObj.h"

#include "res/Strings.h"

CStatObj::CStatObj(PanelHost& host) : CPanel(res::LoadString(res::IDS_STATUS_PANEL), host, PanelId::Status) {}

void CStatObj::ShowPanel()
{
    m_pWnd = m_host.CreateStatusPanelWnd(*this);
    m_host.SetShownPanel(0, this);
}
