#pragma once
// Follow the Card (View menu): reads the card back every interval, so a
// panel left open beside a test script shows what the script switched.
// Relays switched outside the panel are marked for a few seconds. Off at
// start; while off no timer runs at all. A failed read-back is told once
// and ends following.
#include <functional>

#include "framework/Timer.h"

class SwitchService;

class CardFollower {
public:
    static constexpr int kDefaultIntervalMs = 1000;
    static constexpr int kMarkMs = 3000;  // how long a relay switched outside stays marked

    // `service` gives the switching service (null before the panels exist);
    // `repaint` redraws the relay panel after the card's states changed.
    CardFollower(std::function<SwitchService*()> service, std::function<void()> repaint);

    bool IsOn() const { return m_on; }
    void SetOn(bool on);
    int IntervalMs() const { return m_intervalMs; }
    void SetIntervalMs(int ms);

    // While a dialog of the panel's own is open (a setup's question), no
    // read-back changes what it shows; holds nest.
    void Hold();
    void Release();

    // One read-back, as the timer runs it.
    void Tick();
    // A read-back (any, following or not) found relays switched outside
    // the panel: their marks end kMarkMs from now.
    void MarkOutsideChanges() { m_marks.Start(kMarkMs); }

private:
    void Schedule();

    std::function<SwitchService*()> m_service;
    std::function<void()> m_repaint;
    fw::CTimer m_timer;
    fw::CTimer m_marks;
    bool m_on = false;
    int m_intervalMs = kDefaultIntervalMs;
    int m_held = 0;
};
