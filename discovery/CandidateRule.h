#pragma once
// Which of the identified resources discovery opens by itself, and when it
// asks the user.
#include <cstddef>
#include <string>
#include <vector>

struct CandidatePick {
    enum Kind { NotFound, Connect, Ask } kind = NotFound;
    std::size_t index = 0;  // the candidate to connect to
};

// `noIdent`: the /n option, which always asks. `highCard`: a switchbox held
// the R7316 at card 9 or more, so its pairing with a GPIB-VXI card is not
// taken for granted.
CandidatePick PickCandidate(const std::vector<std::string>& candidates, bool noIdent, bool highCard);
