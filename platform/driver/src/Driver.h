#pragma once
// The driver's one object per process: the VISA library it speaks through
// and the table of open cards, keyed by the session handed to the caller.
#include <memory>
#include <mutex>
#include <unordered_map>

#include "CardSession.h"
#include "VisaApi.h"

namespace cvr7316 {

class Driver {
public:
    // The C entry points have nowhere else to keep their state. It is never
    // destroyed: at process exit the VISA library may already have finished
    // itself, and closing sessions in it then would be unsafe.
    static Driver& Instance();

    ViStatus Init(const char* resource, bool idQuery, bool reset, ViSession& vi);
    ViStatus Close(ViSession vi);

    // Runs fn(card) with the card locked; VI_ERROR_INV_OBJECT for a session
    // this driver did not open (or has closed).
    template <class Fn>
    ViStatus With(ViSession vi, Fn&& fn)
    {
        const std::shared_ptr<CardSession> card = Find(vi);
        if (!card)
            return VI_ERROR_INV_OBJECT;
        std::lock_guard<std::mutex> hold(card->Lock());
        return fn(*card);
    }

private:
    Driver() = default;
    std::shared_ptr<CardSession> Find(ViSession vi);
    const VisaApi* Visa();

    std::mutex m_lock;  // guards the two members below
    std::unique_ptr<VisaApi> m_visa;
    std::unordered_map<ViSession, std::shared_ptr<CardSession>> m_cards;
};

}  // namespace cvr7316
