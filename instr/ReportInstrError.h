#pragma once
// Tells the user why an instrument call failed, from the status it left:
// every error the card has queued in its own box, a time-out, or an API
// failure; the last two with the status in words as the box's detail
// ("Connection to the instrument was lost (VI_ERROR_CONN_LOST, 0xBFFF00A6).").
#include "framework/UserInterface.h"
#include "instr/CInstr.h"
#include "visa/visatype.h"

// The most queued errors shown for one failure, so a card whose error query
// never reports an empty queue cannot hold the panel.
inline constexpr int kMaxReportedErrors = 100;

void ReportInstrError(CInstr& instr, fw::UserInterface& ui, ViStatus status);

// What ReportInstrError does to the session without telling the user: a
// time-out clears the device, so its late reply is not taken for the next
// query's. For a failure the user has already been told of.
void ForgetFailedCall(CInstr& instr, ViStatus status);
