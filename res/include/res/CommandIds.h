#pragma once
// Command ids of the main window.

namespace res {

enum CommandId : unsigned {
    ID_SELF_TEST = 32771,
    ID_READ_RELAYS = 32772,
    ID_EXIT = 32773,
    ID_RESET = 32774,
    ID_HELP_CONTENTS = 32775,
    ID_ABOUT = 32776,
    ID_SHOW_MAIN_PANEL = 32777,
    ID_SHOW_STATUS_PANEL = 32778,
    ID_VERIFY_AFTER_SWITCHING = 32779,
    ID_SAVE_SETUP = 32780,
    ID_RESTORE_SETUP = 32781,
    ID_RECENT_SETUP_FIRST = 32782,  // the recent setups, most recent first
    ID_RECENT_SETUP_LAST = 32785,
    ID_SHOW_HISTORY = 32786,
    ID_FOLLOW_CARD = 32787,
    ID_FOLLOW_QUARTER_SECOND = 32788,
    ID_FOLLOW_ONE_SECOND = 32789,
    ID_FOLLOW_FIVE_SECONDS = 32790,
    ID_HELP_INDEX = 57666,  // the framework's help-index command
};

}  // namespace res
