#pragma once
// One run of cvs7316-ctl: discovery as the panel does it (without any
// dialog), the label file, the relay model and the switching service, then
// the commands in order.
#include <ostream>

#include "ctl/CtlOptions.h"
#include "ctl/CtlReport.h"
#include "framework/DynamicLibrary.h"

// Text output goes to `out` as each command ends (JSON at the end); every
// message to `err`. Returns the run's report, exitStatus set.
RunReport RunCtl(const CtlOptions& options, std::ostream& out, std::ostream& err, fw::LibraryLoader& loader);
