// The LAN resources of the library: opening a link to one, and the list a
// search reports.
#pragma once

#include "lan/LanLink.h"
#include "lan/Vxi11Loader.h"
#include "names/LanResourceName.h"

#include <memory>
#include <string>
#include <vector>

namespace visasim::lan {

// Connects to the resource. Each connection waits at most the session's
// default time-out, or `openTimeout` when that is longer. A VXI-11 name
// loads the module through `vxi11`; without it the open fails with
// VI_ERROR_RSRC_NFOUND, and standard error says why once.
ViStatus OpenLink(const LanResourceName& name, ViUInt32 openTimeout, Vxi11Loader& vxi11, std::shared_ptr<LanLink>& out);

// The LAN resources a search lists: those the bench names, then those of
// the file VISA_LAN_RESOURCES names (one per line, '#' starts a comment),
// canonical and each once. A bad line is reported on standard error once
// and skipped.
std::vector<std::string> ListedResources(const std::vector<std::string>& fromBench);
// The same, and when the search reaches LAN names (`searchesLan`) and
// discovery is switched on (VISA_LAN_DISCOVERY, or the file's discovery
// lines: see lan/Discovery.h), the hosts found after them; `report` (when
// given) gets what discovery did, or nothing when it did not run. VXI-11
// discovery runs through `vxi11`'s module; when that cannot be loaded the
// report says why, and mDNS still browses.
std::vector<std::string> ListedResources(const std::vector<std::string>& fromBench, bool searchesLan,
                                         Vxi11Loader* vxi11, std::vector<std::string>* report = nullptr);

}  // namespace visasim::lan
