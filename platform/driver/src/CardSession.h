#pragma once
// One open card: its VISA sessions, its settings and the SCPI exchange.
// Calls on one session are serialised, so a query's reply is never read by
// another thread's call.
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

#include "VisaApi.h"

namespace cvr7316 {

class CardSession {
public:
    // Takes ownership of both VISA sessions; closes them when destroyed.
    CardSession(const VisaApi& visa, ViSession rm, ViSession instr);
    ~CardSession();
    CardSession(const CardSession&) = delete;
    CardSession& operator=(const CardSession&) = delete;

    // Held for the whole of one driver call.
    std::mutex& Lock() { return m_lock; }

    ViStatus SetTimeout(ViInt32 ms);
    void SetErrorQueryDetect(bool on) { m_errorQueryDetect = on; }

    // One message to the card.
    ViStatus Write(std::string_view command);
    // One message and its whole reply, final line feed removed. A reply too
    // long for any caller's buffer is read to its end and kept cut short.
    ViStatus Query(std::string_view command, std::string& reply);
    ViStatus QueryInteger(std::string_view command, std::int32_t& value);
    // A command's status, turned into INSTR_ERROR_STATUS when error-query
    // detection is on and the card now holds errors (the queue is left as is).
    ViStatus CheckErrors(ViStatus status);
    ViStatus Clear();
    // Closes the instrument session, then the resource manager; once.
    ViStatus CloseAll();

private:
    const VisaApi& m_visa;
    ViSession m_rm;
    ViSession m_instr;
    bool m_open = true;
    bool m_errorQueryDetect = false;
    std::mutex m_lock;
};

}  // namespace cvr7316
