/*
 * Reads the card back on a timer and repaints when the relay picture has changed. SetOn,
 * SetIntervalMs, Hold and Release each end in Schedule, which starts or stops the timer to match
 * the new state.
 */
#include "app/CardFollower.h"

#include "switching/SwitchService.h"

CardFollower::CardFollower(std::function<SwitchService*()> service, std::function<void()> repaint)
    : m_service(std::move(service)), m_repaint(std::move(repaint)), m_timer([this] { Tick(); }), m_marks([this] {
          // Stopped first, so the marks are cleared once and not again every kMarkMs.
          m_marks.Stop();
          if (SwitchService* s = m_service()) {
              s->Panel().ClearOutsideMarks();
              m_repaint();
          }
      })
{
}

void CardFollower::SetOn(bool on)
{
    m_on = on;
    Schedule();
}

void CardFollower::SetIntervalMs(int ms)
{
    m_intervalMs = ms;
    Schedule();
}

void CardFollower::Hold()
{
    ++m_held;
    Schedule();
}

void CardFollower::Release()
{
    --m_held;
    Schedule();
}

void CardFollower::Schedule()
{
    if (m_on && m_held == 0) {
        // A timer already running at the right interval is left alone, so a repeated call does not
        // put off the next tick.
        if (!m_timer.IsActive() || m_timer.Interval() != m_intervalMs)
            m_timer.Start(m_intervalMs);
    } else {
        m_timer.Stop();
    }
}

void CardFollower::Tick()
{
    SwitchService* service = m_service();
    if (!service || !m_on)
        return;
    CPan1Obj& panel = service->Panel();
    const RelayStates before = panel.m_nState;
    const auto looksBefore = panel.m_check;
    // No tick while this one runs: its failure message runs the message loop.
    m_timer.Stop();
    const ReadBack readBack = service->FollowCard();
    if (readBack == ReadBack::Failed)
        m_on = false;  // told once; the relays are drawn unknown
    // Restarts the timer stopped above, unless the read-back failed or a hold began meanwhile.
    Schedule();
    // Idle ticks draw nothing.
    if (panel.m_nState != before || panel.m_check != looksBefore)
        m_repaint();
}
