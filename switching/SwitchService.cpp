#include "switching/SwitchService.h"

#include <optional>

#include "framework/UserException.h"
#include "instr/ChannelText.h"
#include "instr/ReportInstrError.h"

SwitchService::SwitchService(CInstr& instr, fw::UserInterface& ui, CPan1Obj& panel)
    : m_instr(instr), m_ui(ui), m_panel(panel)
{
}

SwitchOutcome SwitchService::SwitchRelay(int index, std::int32_t state, BusyCursor cursor)
{
    std::optional<fw::WaitCursor> wait;
    if (cursor == BusyCursor::Show)
        wait.emplace(m_ui);
    const std::int32_t wanted = state != 0 ? 1 : 0;
    // What the card said last disagrees: this switch shows what it does.
    const bool contradicted = m_panel.m_check[std::size_t(index)].Look() == RelayLook::Mismatch;
    SwitchOutcome outcome;
    try {
        const std::int32_t channel = ChannelNumber(m_instr.GetCardNumber(), index);
        if (wanted != 0)
            m_instr.CloseChannel(channel);
        else
            m_instr.OpenChannel(channel);
        outcome.taken = true;
    } catch (const fw::CUserException&) {
        ReportInstrError(m_instr, m_ui, m_instr.GetLastStatus());
    }
    if (outcome.taken) {
        m_panel.RecordCommanded(index, wanted);
        if (m_bVerify || contradicted)
            outcome.readBack = ReadBackRelays(m_instr, m_ui, m_panel);
        return outcome;
    }
    // Nobody knows whether the card moved before the call failed.
    outcome.readBack = ReadBackRelays(m_instr, m_ui, m_panel, ReadBackReport::Silent);
    if (outcome.readBack != ReadBack::Applied)
        m_panel.MarkUnread(index);
    return outcome;
}

SwitchOutcome SwitchService::Reset()
{
    fw::WaitCursor wait(m_ui);
    SwitchOutcome outcome;
    try {
        m_instr.OpenChannelList(WholeCardList(m_instr.GetCardNumber()));
        outcome.taken = true;
    } catch (const fw::CUserException&) {
        ReportInstrError(m_instr, m_ui, m_instr.GetLastStatus());
    }
    if (outcome.taken) {
        // A relay the card contradicted stays marked unless open agrees
        // with what the card last reported.
        m_panel.SetCommandedStates(RelayStates{});
        if (m_bVerify)
            outcome.readBack = ReadBackRelays(m_instr, m_ui, m_panel);
        return outcome;
    }
    // Some relays or all may have opened; only the reply may have been lost.
    outcome.readBack = ReadBackRelays(m_instr, m_ui, m_panel, ReadBackReport::Silent);
    if (outcome.readBack != ReadBack::Applied)
        m_panel.MarkAllUnread();
    return outcome;
}

ReadBack SwitchService::ReadRelays()
{
    fw::WaitCursor wait(m_ui);
    return ReadBackRelays(m_instr, m_ui, m_panel);
}
