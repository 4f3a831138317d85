#pragma once
// The live module: each operation is one call of the card's instrument
// driver on the session discovery opened. Failed calls record their status
// and raise fw::CUserException; the caller hands GetLastStatus to
// ReportInstrError.
#include <memory>
#include <string>

#include "cvr7316/cvr7316.h"
#include "framework/DynamicLibrary.h"
#include "framework/UserInterface.h"
#include "instr/CInstr.h"
#include "instr/ConnectionInfo.h"

class CInstrLive final : public CInstr {
public:
    // session: opened by the driver's cvr7316_init in `driver`.
    // driver:  the loaded driver; the module owns it from here on, so the
    //          library outlives every call into it, the closing one included.
    // conn:    the application's connection information; must outlive the
    //          module's operations (the destructor does not read it).
    // ui:      where the error query's "Time Out !" box goes.
    // Entry points the driver lacks are never called: operations that would
    // raise record VI_ERROR_NSUP_OPER and raise, DeviceClear and Close do
    // nothing, ErrorQuery gives code 0 (and records VI_ERROR_NSUP_OPER), so
    // every error loop ends.
    CInstrLive(ViSession session, std::unique_ptr<fw::DynamicLibrary> driver, const ConnectionInfo& conn,
               fw::UserInterface& ui);
    ~CInstrLive() override;  // closes the driver session

    void Reserved1() override {}
    void SelfTest(std::string& text) override;
    std::int16_t QueryOpc() override;
    void DeviceClear() override;
    void Close() override;
    std::int16_t ReadStatusByte() override;
    void ErrorQuery(std::int32_t& code, std::string& message) override;
    ViStatus GetLastStatus() override { return m_lastStatus; }
    std::int32_t GetSlot() override { return m_conn.m_nSlot; }
    std::int32_t GetLogicalAddress() override { return m_conn.m_nLogicalAddr; }
    std::string GetAddressText() override;
    std::int16_t GetCardNumber() override { return m_conn.m_nCardNumber; }
    std::string GetLabelFileName() override;
    std::uint16_t GetInterfaceType() override { return m_conn.m_nIntfType; }
    std::int32_t OpenChannel(std::int32_t channel) override;
    std::int32_t OpenChannelList(const std::string& list) override;
    std::int32_t CloseChannel(std::int32_t channel) override;
    void QueryClosedChannels(std::string& text) override;
    void QueryCardType(std::int16_t card, std::string& text) override;

private:
    // Stores the status; raises on a negative one.
    ViStatus Record(ViStatus status);
    // Records VI_ERROR_NSUP_OPER and raises when the entry point is missing.
    template <class Fn>
    Fn Require(Fn fn);

    std::unique_ptr<fw::DynamicLibrary> m_driver;
    decltype(&cvr7316_routClos) m_routClos;
    decltype(&cvr7316_routOpen) m_routOpen;
    decltype(&cvr7316_routOpenList) m_routOpenList;
    decltype(&cvr7316_routClosList_Q) m_routClosListQ;
    decltype(&cvr7316_systCtyp_Q) m_systCtypQ;
    decltype(&cvr7316_error_query) m_errorQuery;
    decltype(&cvr7316_self_test) m_selfTest;
    decltype(&cvr7316_readStatusByte_Q) m_readStatusByteQ;
    decltype(&cvr7316_opc_Q) m_opcQ;
    decltype(&cvr7316_dcl) m_dcl;
    decltype(&cvr7316_close) m_close;
    ViStatus m_lastStatus = VI_SUCCESS;
    std::string m_strText;  // the last address text or label file name handed out

    const ConnectionInfo& m_conn;
    fw::UserInterface& m_ui;
};
