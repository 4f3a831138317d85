#pragma once
// The one interface to the switch card. Slot order matters to nobody at run
// time, but it is kept as designed so the operations read in one table.
#include <cstdint>
#include <string>

#include "model/DefaultLabelFile.h"
#include "visa/visatype.h"

// The I/O time-out every driver session is opened with; a driver call blocks
// the program for at most this long.
inline constexpr std::int32_t kDriverTimeoutMs = 2000;

class CInstr {
public:
    CInstr() = default;
    virtual ~CInstr() = default;  // 0
    CInstr(const CInstr&) = delete;
    CInstr& operator=(const CInstr&) = delete;

    virtual void Reserved1() {}                                        // 1
    virtual void SelfTest(std::string& text) { text.assign(1, '0'); }  // 2
    virtual void Reserved3() {}                                        // 3
    virtual void Reserved4() {}                                        // 4
    virtual void Reserved5() {}                                        // 5
    virtual std::int16_t QueryOpc() { return 0; }                      // 6
    virtual void DeviceClear() {}                                      // 7, never raises
    virtual void Close() {}                                            // 8, never raises
    virtual std::int16_t ReadStatusByte() { return 0; }                // 9
    virtual void Reserved10() {}                                       // 10
    virtual void Reserved11(std::int32_t) {}                           // 11
    virtual std::int32_t GetTimeout() { return kDriverTimeoutMs; }     // 12
    virtual void ErrorQuery(std::int32_t& code, std::string& message)  // 13, never raises
    {
        code = 0;
        message = "None";
    }
    virtual ViStatus GetLastStatus() { return 0; }                        // 14
    virtual std::int32_t GetSlot() { return -1; }                         // 15
    virtual std::int32_t GetLogicalAddress() { return -1; }               // 16
    virtual std::string GetAddressText() { return "Addr Unknown"; }       // 17
    virtual std::int16_t GetCardNumber() { return 1; }                    // 18
    virtual std::string GetLabelFileName() { return kDefaultLabelFile; }  // 19
    virtual std::uint16_t GetInterfaceType() { return 0; }                // 20
    virtual void Reserved21() {}                                          // 21
    virtual std::int32_t OpenChannel(std::int32_t) { return 0; }          // 22
    virtual std::int32_t OpenChannelList(const std::string& list)         // 23
    {
        return std::int32_t(list.size());
    }
    virtual std::int32_t CloseChannel(std::int32_t) { return 0; }                  // 24
    virtual void QueryClosedChannels(std::string& text) { text.clear(); }          // 25
    virtual void QueryCardType(std::int16_t, std::string& text) { text.clear(); }  // 26

    bool IsAttached() const { return m_attached != 0; }
    ViSession Session() const { return m_session; }

protected:
    // One-shot: a second attach changes nothing.
    void Attach(ViSession session)
    {
        if (m_attached == 0) {
            m_session = session;
            m_attached = 1;
        }
    }

private:
    ViSession m_session = 0;
    std::int32_t m_attached = 0;
};
