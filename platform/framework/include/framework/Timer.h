#pragma once
// A repeating timer on the message loop, for the layers that include no
// Qt. A stopped timer costs nothing: no wake-ups at all.
#include <functional>
#include <memory>

namespace fw {

class CTimer {
public:
    explicit CTimer(std::function<void()> onTick);
    ~CTimer();
    CTimer(const CTimer&) = delete;
    CTimer& operator=(const CTimer&) = delete;

    // (Re)starts with this interval; the first tick comes one interval later.
    void Start(int intervalMs);
    void Stop();
    bool IsActive() const;
    int Interval() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace fw
