#pragma once
// String-table ids of the program, and the lookup.
#include <string>

namespace res {

enum StringId : unsigned {
    IDS_SELF_TEST_PASSED = 3,
    IDS_STATUS_PANEL = 6,
    IDS_MAIN_PANEL = 7,
    IDS_TIMEOUT = 8,
    IDS_INSTR_ERROR = 9,
    IDS_API_FAILURE = 10,
    IDS_SWITCHBOX_ID = 12,
    IDS_R7316_ID = 14,
    IDS_NO_DRIVER = 1064,
    IDS_NO_VISA = 1065,
    IDS_RM_FAILED = 1066,
    IDS_NOT_FOUND = 1067,
    IDS_RELAY_UNKNOWN = 1201,         // tooltip of a relay whose state could not be read
    IDS_CLOSED_REPORTED_OPEN = 1202,  // tooltips of a relay the card contradicts
    IDS_OPEN_REPORTED_CLOSED = 1203,
    IDS_SWITCHED_OUTSIDE = 1204,  // tooltip of a relay a read-back found switched by someone else
    IDS_MAIN_TITLE = 32760,
    IDS_APP_TITLE = 57344,
};

// The verbatim text of an id; empty for an unknown id.
std::string LoadString(unsigned id);

}  // namespace res
