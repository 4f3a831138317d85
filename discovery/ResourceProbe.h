#pragma once
// Identifies one VISA resource as an R7316: directly in a VXI or GPIB-VXI
// mainframe by its manufacturer id and model code, or as a card in a GPIB
// switchbox by its identification replies.
#include <string>

#include "discovery/VisaEntryPoints.h"

struct ProbeResult {
    bool accepted = false;
    bool highCard = false;  // a switchbox holds the R7316 at card 9 or more
    std::string why;        // what decided it, in words, for /d; empty unless asked for
};

// `acceptAny`: every resource that opens and tells its interface type is
// taken, unidentified. `explain`: fill in `why` (discovery searches
// thousands of resources, and only /d reads the words). The probe session
// is closed before returning.
ProbeResult ProbeResource(const VisaEntryPoints& visa, ViSession rm, const std::string& resource, bool acceptAny,
                          bool explain);

// The two identification rules on their own.
ProbeResult ProbeSwitchbox(const VisaEntryPoints& visa, ViSession vi, bool explain);
bool IsR7316Register(std::uint16_t manfId, std::uint16_t modelCode);
