#pragma once
// The card's closed channels read back into the relay model, the one way
// every command and click does it.
#include "framework/UserInterface.h"
#include "instr/CInstr.h"
#include "model/CPan1Obj.h"

enum class ReadBack {
    NotRun,   // no read-back was asked for
    Applied,  // the whole card's flags came back and the model holds them
    Short,    // a reply too short for 64 flags (the non-live module's empty one): states unchanged
    Failed,   // the module call failed: states unchanged
};

// Whether a failed read-back tells the user. After a failed switch the
// switch's own message is the one the user gets.
enum class ReadBackReport { Tell, Silent };

// QueryClosedChannels; a reply of at least 127 characters sets every relay
// ('1' at 2 x n closed, anything else open) through SetReportedStates. A
// failure is reported with ReportInstrError unless Silent (a silent time-out
// still clears the device, so no late reply is taken for the next one). A
// failure, or a short reply from a card the module is attached to, leaves
// every relay that was never read nor commanded unknown
// (CPan1Obj::CardNotRead). The caller repaints.
ReadBack ReadBackRelays(CInstr& instr, fw::UserInterface& ui, CPan1Obj& panel,
                        ReadBackReport report = ReadBackReport::Tell);
