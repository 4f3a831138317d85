#include "discovery/CandidateRule.h"

namespace {

bool Contains(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}

}  // namespace

CandidatePick PickCandidate(const std::vector<std::string>& candidates, bool noIdent, bool highCard)
{
    if (candidates.empty())
        return {};
    if (noIdent)
        return {CandidatePick::Ask};
    if (candidates.size() == 1)
        return {CandidatePick::Connect, 0};

    // A GPIB-VXI card and a plain GPIB address (the same card seen through
    // a switchbox, or the box beside it): the GPIB-VXI one is meant.
    if (candidates.size() == 2 && !highCard) {
        int gpibVxi = 0;
        int gpibOnly = 0;
        std::size_t gpibVxiIndex = 0;
        for (std::size_t i = 0; i < candidates.size(); ++i) {
            if (Contains(candidates[i], "GPIB-VXI")) {
                ++gpibVxi;
                gpibVxiIndex = i;
            }
            if (Contains(candidates[i], "GPIB") && !Contains(candidates[i], "VXI"))
                ++gpibOnly;
        }
        if (gpibVxi == 1 && gpibOnly == 1)
            return {CandidatePick::Connect, gpibVxiIndex};
    }
    return {CandidatePick::Ask};
}
