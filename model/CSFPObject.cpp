/*
 * Stores the name and anchors the virtual destructor of panel objects.
 */
#include "model/CSFPObject.h"

#include <utility>

CSFPObject::CSFPObject(std::string name) : m_strName(std::move(name)) {}

CSFPObject::~CSFPObject() = default;
