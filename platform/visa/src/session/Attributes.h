// viGetAttribute and viSetAttribute on one session, with each attribute's
// standard width.
#pragma once

#include "session/Session.h"

namespace visasim {

ViStatus GetAttribute(Session& session, ViAttr attribute, void* value);
ViStatus SetAttribute(Session& session, ViAttr attribute, ViAttrState value);

}  // namespace visasim
