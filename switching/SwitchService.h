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
// - A close that would close a second relay of an interlock group (the
//   label file's EXCLUDE lines) is refused with a message naming both
//   relays, before anything is sent to the card. A relay whose state is not
//   known counts as closed.
// - A read-back that finds relays switched without the panel asking marks
//   them (CPan1Obj::m_changedOutside) and enters them in the history.
// - With a history set, every action leaves a row: what was asked, how it
//   ended, what a read-back found.
#include <cstdint>
#include <optional>
#include <string>

#include "framework/UserInterface.h"
#include "instr/CInstr.h"
#include "model/CPan1Obj.h"
#include "model/SwitchHistory.h"
#include "switching/RelayReadBack.h"

struct SwitchOutcome {
    bool taken = false;                    // the card took the command without error
    ReadBack readBack = ReadBack::NotRun;  // the read-back that followed, if any
    bool refused = false;                  // an interlock refused it: nothing reached the card
    friend bool operator==(const SwitchOutcome&, const SwitchOutcome&) = default;
};

struct RestoreOutcome {
    bool refused = false;  // the setup closes two interlocked relays: nothing was sent
    int switched = 0;      // relays the card took without error
    bool stopped = false;  // a switch failed or was refused; the rest was not sent
    ReadBack verify = ReadBack::NotRun;
    int notAsSaved = -1;  // relays the verifying read-back found not as saved; -1 unread
    std::string summary;  // "3 switched, 0 not as saved", as told to the user
    friend bool operator==(const RestoreOutcome&, const RestoreOutcome&) = default;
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
    // The read-back of a panel following the card: nothing while another
    // call to the card runs (a click's message box, say, runs the message
    // loop) and then NotRun; no wait cursor; no history row unless it
    // fails or finds relays switched outside the panel. A failure is told
    // once and leaves every relay unknown.
    ReadBack FollowCard();
    // A setup's closed relays: refused whole when it closes two relays of
    // an interlock group; else opens, then closes, only the relays not as
    // saved (stopping at the first switch that fails), reads the card back
    // and tells "n switched, m not as saved".
    RestoreOutcome RestoreSetup(const ChannelSet& closed);
    // The relays' states as far as they are known: a relay drawn unknown
    // is -1.
    RelayStates KnownStates() const;
    // Why the interlocks refuse the setup, or nothing.
    std::optional<std::string> SetupRefusal(const ChannelSet& closed) const;
    // Why the interlocks refuse closing the relay at this index, or nothing.
    // `alsoClosing`: relays the caller closes with it in one command.
    std::optional<std::string> CloseRefusal(int index, const ChannelSet& alsoClosing = {}) const;

    // A call to the card runs (from any of the above).
    bool Busy() const { return m_busy > 0; }
    // Rows for every action from now on; null (the start) keeps none.
    void SetHistory(SwitchHistory* history) { m_history = history; }

    // Read the card back after every switch and Reset; off at start.
    bool VerifyAfterSwitching() const { return m_bVerify; }
    void SetVerifyAfterSwitching(bool on) { m_bVerify = on; }

    CPan1Obj& Panel() { return m_panel; }
    CInstr& Instr() { return m_instr; }

private:
    struct BusyScope {
        explicit BusyScope(SwitchService& s) : service(s) { ++service.m_busy; }
        ~BusyScope() { --service.m_busy; }
        SwitchService& service;
    };
    // The switch of one relay, after the interlock check; `readBackByRule`
    // off leaves verifying to the caller (a restore reads back once at the end).
    SwitchOutcome Switch(int index, std::int32_t wanted, bool readBackByRule, HistoryAction action);
    ReadBack ReadBackNoting(ReadBackReport report);
    void Record(HistoryAction action, int index, std::string result, std::string readBack);
    std::string ReadBackWords(ReadBack readBack, int index) const;
    std::string FailureWords();

    CInstr& m_instr;
    fw::UserInterface& m_ui;
    CPan1Obj& m_panel;
    bool m_bVerify = false;
    int m_busy = 0;
    SwitchHistory* m_history = nullptr;
};
