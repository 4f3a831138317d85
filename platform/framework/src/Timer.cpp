/*
 * Wraps a Qt timer whose timeouts call the given function from the event loop; destroying the
 * object ends the ticks.
 */
#include "framework/Timer.h"

#include <QTimer>

namespace fw {

struct CTimer::Impl {
    QTimer timer;
};

CTimer::CTimer(std::function<void()> onTick) : m_impl(std::make_unique<Impl>())
{
    // Coarse ticks may come a few percent early or late.
    m_impl->timer.setTimerType(Qt::CoarseTimer);
    QObject::connect(&m_impl->timer, &QTimer::timeout, [tick = std::move(onTick)] { tick(); });
}

CTimer::~CTimer() = default;

void CTimer::Start(int intervalMs)
{
    m_impl->timer.start(intervalMs);
}

void CTimer::Stop()
{
    m_impl->timer.stop();
}

bool CTimer::IsActive() const
{
    return m_impl->timer.isActive();
}

int CTimer::Interval() const
{
    return m_impl->timer.interval();
}

}  // namespace fw
