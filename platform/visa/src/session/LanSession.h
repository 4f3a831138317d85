// The VISA operations of a session whose resource is on the LAN: what the
// entry points hand over when the session has a link instead of a
// simulated device.
#pragma once

#include "lan/LanLink.h"
#include "names/LanResourceName.h"
#include "session/Session.h"

#include <memory>
#include <string>
#include <vector>

namespace visasim::lan {

// Connects to the resource. Each connection waits at most the session's
// default time-out, or `openTimeout` when that is longer.
ViStatus OpenLink(const LanResourceName& name, ViUInt32 openTimeout, std::shared_ptr<LanLink>& out);

ViStatus Write(Session& s, ViConstBuf buf, ViUInt32 count, ViPUInt32 retCount);
ViStatus Read(Session& s, ViPBuf buf, ViUInt32 count, ViPUInt32 retCount);
ViStatus ReadStatusByte(Session& s, ViPUInt16 status);
ViStatus Clear(Session& s);

// With the session's lock held. VI_ERROR_NSUP_ATTR for what the session
// layer answers for every session.
ViStatus GetAttribute(Session& s, ViAttr attribute, void* out);
ViStatus SetAttribute(Session& s, ViAttr attribute, ViAttrState value);

// The LAN resources a search lists: those the bench names, then those of
// the file VISA_LAN_RESOURCES names (one per line, '#' starts a comment),
// canonical and each once. A bad line is reported on standard error once
// and skipped.
std::vector<std::string> ListedResources(const std::vector<std::string>& fromBench);

}  // namespace visasim::lan
