#pragma once
// The application's panels in creation order. The list does not own them:
// the application deletes the objects, and removing entries deletes nothing.
#include <cstddef>
#include <string>
#include <vector>

#include "model/CSFPObject.h"
#include "model/PanelId.h"

class CPanelList {
public:
    using const_iterator = std::vector<CSFPObject*>::const_iterator;

    void AddTail(CSFPObject* obj);
    // The first entry whose name equals `name` byte for byte, or null.
    CSFPObject* FindPanel(const std::string& name) const;
    // The first panel with this id, or null.
    CSFPObject* FindPanel(PanelId id) const;
    void RemoveAll();

    std::size_t GetCount() const { return m_items.size(); }
    bool IsEmpty() const { return m_items.empty(); }
    const_iterator begin() const { return m_items.begin(); }
    const_iterator end() const { return m_items.end(); }

private:
    std::vector<CSFPObject*> m_items;
};
