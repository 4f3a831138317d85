#include "model/CPanelList.h"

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

void CPanelList::RemoveAll()
{
    m_items.clear();
}
