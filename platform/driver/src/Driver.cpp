/*
 * Opens and closes cards and keeps the table that turns a session number back into its
 * CardSession. Init opens the VISA sessions, prepares the card and only then enters it in the
 * table; Close takes it out first and shuts it down afterwards. The table lock is not held during
 * instrument traffic, so a slow card does not hold up calls on another.
 */
#include "Driver.h"

#include <string>

#include "cvr7316/cvr7316.h"

namespace cvr7316 {
namespace {

constexpr ViInt32 kDefaultTimeoutMs = 2000;
constexpr std::string_view kCardIds[] = {"CORVANTA,R7316", "CORVANTA,SWITCHBOX"};

bool IsOurCard(const std::string& idn)
{
    // Only the start is compared, so whatever follows the model may differ; a reply shorter than
    // an id does not match it.
    for (std::string_view id : kCardIds)
        if (idn.compare(0, id.size(), id) == 0)
            return true;
    return false;
}

// Checks and prepares a freshly opened card before it is handed out.
ViStatus Prepare(CardSession& card, bool idQuery, bool reset)
{
    ViStatus status = card.SetTimeout(kDefaultTimeoutMs);
    if (status < VI_SUCCESS)
        return status;
    if (idQuery) {
        std::string idn;
        status = card.Query("*IDN?", idn);
        if (status < VI_SUCCESS)
            return status;
        if (!IsOurCard(idn))
            return CVR7316_ERROR_FAIL_ID_QUERY;
    }
    if (reset) {
        status = card.Write("*RST");
        if (status < VI_SUCCESS)
            return status;
    }
    return VI_SUCCESS;
}

}  // namespace

Driver& Driver::Instance()
{
    static Driver* const driver = new Driver;
    return *driver;
}

const VisaApi* Driver::Visa()
{
    // The caller holds m_lock.
    if (!m_visa)
        m_visa = VisaApi::Load();  // tried again on the next init after a failure
    return m_visa.get();
}

std::shared_ptr<CardSession> Driver::Find(ViSession vi)
{
    std::lock_guard<std::mutex> hold(m_lock);
    const auto it = m_cards.find(vi);
    // The returned copy keeps the card alive for a running call even if Close erases the entry
    // meanwhile.
    return it == m_cards.end() ? nullptr : it->second;
}

ViStatus Driver::Init(const char* resource, bool idQuery, bool reset, ViSession& vi)
{
    vi = VI_NULL;
    const VisaApi* visa = nullptr;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        // The pointer stays good after the lock is released: once loaded, m_visa is not replaced.
        visa = Visa();
    }
    if (!visa)
        return VI_ERROR_LIBRARY_NFOUND;

    ViSession rm = VI_NULL;
    ViStatus status = visa->OpenDefaultRM(&rm);
    if (status < VI_SUCCESS)
        return status;
    ViSession instr = VI_NULL;
    status = visa->Open(rm, resource, VI_NULL, VI_NULL, &instr);
    if (status < VI_SUCCESS) {
        // No CardSession owns the resource manager yet, so it is closed by hand here.
        visa->Close(rm);
        return status;
    }
    auto card = std::make_shared<CardSession>(*visa, rm, instr);
    status = Prepare(*card, idQuery, reset);
    if (status < VI_SUCCESS)
        return status;  // the card's destructor closes both sessions

    std::lock_guard<std::mutex> hold(m_lock);
    m_cards[instr] = std::move(card);
    vi = instr;
    return status;
}

ViStatus Driver::Close(ViSession vi)
{
    std::shared_ptr<CardSession> card;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        const auto it = m_cards.find(vi);
        if (it == m_cards.end())
            return VI_ERROR_INV_OBJECT;
        // Out of the table before the wait below, so new calls get VI_ERROR_INV_OBJECT at once.
        card = std::move(it->second);
        m_cards.erase(it);
    }
    // Waits for a call still running on this card, then closes it.
    std::lock_guard<std::mutex> hold(card->Lock());
    // The guard was declared after card, so the mutex is unlocked before the last reference can
    // destroy it.
    return card->CloseAll();
}

}  // namespace cvr7316
