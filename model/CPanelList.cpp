/*
 * Keeps plain pointers in insertion order and searches them from the front, so the earliest match
 * wins.
 */
#include "model/CPanelList.h"

#include "model/CPanel.h"

void CPanelList::AddTail(CSFPObject* obj)
{
    m_items.push_back(obj);
}

CSFPObject* CPanelList::FindPanel(const std::string& name) const
{
    for (CSFPObject* obj : m_items)
        if (obj && obj->m_strName == name)
            return obj;
    return nullptr;
}

CSFPObject* CPanelList::FindPanel(PanelId id) const
{
    // Entries that are null or not a CPanel fail the cast and are passed over.
    for (CSFPObject* obj : m_items)
        if (auto* panel = dynamic_cast<CPanel*>(obj); panel && panel->m_nId == id)
            return obj;
    return nullptr;
}

void CPanelList::RemoveAll()
{
    m_items.clear();
}
