#include "model/CPanel.h"

#include <utility>

CPanel::CPanel(std::string name, PanelHost& host) : CSFPObject(std::move(name)), m_host(host) {}

void CPanel::Spare() {}

void CPanel::ShowPanel() {}

void CPanel::ClosePanel()
{
    if (m_pWnd)
        m_pWnd->DestroyWindow();
    m_pWnd = nullptr;
}

void CPanel::OnTick() {}
