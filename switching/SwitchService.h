#pragma once
// The panel's switching rules in one place, below the widgets: switch one
// relay, reset the card, read every relay back, verify. Every way the card
// is switched (a click, a key, an assistive tool's press, Reset, Read
// Relays, a restored setup, a command-line tool) calls it, so each gets the
// same messages, read-back and unknown/mismatch looks.
//
// How a caller uses it:
//
//     SwitchService& relays = ...;   // one per program, on its module and relay model
//     const SwitchOutcome done = relays.SwitchRelay(index, 1);  // close channel index 0-63; 0 opens
//     if (done.readBack != ReadBack::NotRun)
//         ...repaint every relay shown: the card was read back, any may have changed
//     else
//         ...repaint the one relay
//
// The service shows the wait cursor for the whole call (the read-back after
// a failure included) and tells the user of a failure itself, one message
// per call: when the read-back after a failed switch fails too, only the
// switch's message is shown. It leaves the relay model (states, what was
// commanded and reported, the looks) as the card is known to be and hands
// the states to the open relay window, which it never repaints.
//
// The rules:
// - A switch the card takes without error is recorded as commanded; the
//   model shows it unless an earlier read-back still disagrees.
// - A failed switch (time-out or any other error) is followed by a
//   read-back: the card may have moved. If that fails too, the relay is
//   unknown until a read-back succeeds.
// - With verifying on, and for a relay under a mismatch, a switch is
//   followed by a read-back, so the panel settles on what the card did.
// - Reset opens every relay; a failed Reset is read back like a failed
//   switch, and every relay is unknown when that fails too.
#include <cstdint>

#include "framework/UserInterface.h"
#include "instr/CInstr.h"
#include "model/CPan1Obj.h"
#include "switching/RelayReadBack.h"

struct SwitchOutcome {
    bool taken = false;                    // the card took the command without error
    ReadBack readBack = ReadBack::NotRun;  // the read-back that followed, if any
    friend bool operator==(const SwitchOutcome&, const SwitchOutcome&) = default;
};

// A release ending a double click shows no wait cursor, as the relay
// button always did.
enum class BusyCursor { Show, None };

class SwitchService {
public:
    SwitchService(CInstr& instr, fw::UserInterface& ui, CPan1Obj& panel);

    // The relay at channel index 0-63 (bank x 8 + position) to `state`: 0
    // opens it (arm on NC), anything else closes it (arm on NO).
    SwitchOutcome SwitchRelay(int index, std::int32_t state, BusyCursor cursor = BusyCursor::Show);
    // Every relay of the card opened.
    SwitchOutcome Reset();
    // Every relay read back from the card; a failure is told.
    ReadBack ReadRelays();

    // Read the card back after every switch and Reset; off at start.
    bool VerifyAfterSwitching() const { return m_bVerify; }
    void SetVerifyAfterSwitching(bool on) { m_bVerify = on; }

    CPan1Obj& Panel() { return m_panel; }
    CInstr& Instr() { return m_instr; }

private:
    CInstr& m_instr;
    fw::UserInterface& m_ui;
    CPan1Obj& m_panel;
    bool m_bVerify = false;
};
