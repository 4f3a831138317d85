/*
 * Supplies the do-nothing defaults of a panel and the closing of its window.
 */
#include "model/CPanel.h"

#include <utility>

CPanel::CPanel(std::string name, PanelHost& host, PanelId id) : CSFPObject(std::move(name)), m_nId(id), m_host(host) {}

void CPanel::Spare() {}

void CPanel::ShowPanel() {}

void CPanel::ClosePanel()
{
    if (m_pWnd)
        m_pWnd->DestroyWindow();
    // Cleared so that a second close does nothing.
    m_pWnd = nullptr;
}

void CPanel::OnTick() {}
