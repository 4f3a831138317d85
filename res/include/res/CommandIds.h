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
    ID_HELP_INDEX = 57666,  // the framework's help-index command
};

}  // namespace res
