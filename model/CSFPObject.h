#pragma once
// Root of the program's panel objects: a named object with a run-time type,
// so list entries can be turned back into their class (PanelCasts.h).
#include <string>

class CSFPObject {
public:
    explicit CSFPObject(std::string name);
    virtual ~CSFPObject();

    CSFPObject(const CSFPObject&) = delete;
    CSFPObject& operator=(const CSFPObject&) = delete;

    std::string m_strName;
};
