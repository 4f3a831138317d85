// The name and width of each attribute and event type of visa.h, for the
// I/O trace and the attribute clauses of a search.
#pragma once

#include "visa/visatype.h"

namespace visasim {

// How an attribute's value is held where viGetAttribute writes it.
enum class AttributeKind { Text, Boolean, U8, U16, I16, U32, I32, U64, Pointer, Status, EventType };

struct AttributeInfo {
    ViAttr id;
    const char* name;
    AttributeKind kind;
};

// nullptr for an attribute the header does not define.
const AttributeInfo* FindAttribute(ViAttr id);

// nullptr for an event type the header does not define.
const char* EventName(ViEventType type);

}  // namespace visasim
