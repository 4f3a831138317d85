#pragma once
// Which panel an entry of the panel list is, for the code that looks one up:
// the name stays what the user and the string table call it.
enum class PanelId {
    Other,   // a panel no command looks up
    Relay,   // "Main Panel", the relay panel
    Status,  // "Status Panel"
};
