#include "switching/SwitchService.h"

#include <chrono>
#include <optional>

#include "cvr7316/cvr7316.h"
#include "framework/UserException.h"
#include "instr/ChannelText.h"
#include "instr/ReportInstrError.h"
#include "instr/StatusText.h"
#include "model/SetupDiff.h"
#include "visa/visa.h"

namespace {

const char* StateWord(std::int32_t state)
{
    return state ? "closed" : "open";
}

}  // namespace

SwitchService::SwitchService(CInstr& instr, fw::UserInterface& ui, CPan1Obj& panel)
    : m_instr(instr), m_ui(ui), m_panel(panel)
{
}

std::optional<std::string> SwitchService::CloseRefusal(int index, const ChannelSet& alsoClosing) const
{
    ChannelSet closed = alsoClosing, unknown;
    for (std::size_t n = 0; n < m_panel.m_check.size(); ++n) {
        const RelayCheck& check = m_panel.m_check[n];
        // Closed as far as anyone knows: shown closed, or commanded closed
        // (a relay the card reports open may still be welded shut).
        if (check.Look() == RelayLook::Unknown)
            unknown.set(n);
        else if (m_panel.m_nState[n] != 0 || check.commanded == 1)
            closed.set(n);
    }
    const auto conflict = CheckClose(m_panel.m_interlocks.groups, closed, unknown, index);
    if (!conflict)
        return std::nullopt;
    return InterlockRefusal(*conflict, m_instr.GetCardNumber(), m_panel.m_labels);
}

std::optional<std::string> SwitchService::SetupRefusal(const ChannelSet& closed) const
{
    const auto conflict = CheckState(m_panel.m_interlocks.groups, closed);
    if (!conflict)
        return std::nullopt;
    return "The setup is not restored. " + InterlockRefusal(*conflict, m_instr.GetCardNumber(), m_panel.m_labels, true);
}

SwitchOutcome SwitchService::SwitchRelay(int index, std::int32_t state, BusyCursor cursor)
{
    BusyScope busy(*this);
    const std::int32_t wanted = state != 0 ? 1 : 0;
    std::optional<fw::WaitCursor> wait;
    if (cursor == BusyCursor::Show)
        wait.emplace(m_ui);
    return Switch(index, wanted, true, wanted ? HistoryAction::Close : HistoryAction::Open);
}

SwitchOutcome SwitchService::Switch(int index, std::int32_t wanted, bool readBackByRule, HistoryAction action)
{
    SwitchOutcome outcome;
    if (wanted != 0) {
        if (auto why = CloseRefusal(index)) {
            m_ui.MessageBox(*why);
            outcome.refused = true;
            Record(action, index, "refused: " + *why, "");
            return outcome;
        }
    }
    // What the card said last disagrees: this switch shows what it does.
    const bool contradicted = m_panel.m_check[std::size_t(index)].Look() == RelayLook::Mismatch;
    try {
        const std::int32_t channel = ChannelNumber(m_instr.GetCardNumber(), index);
        if (wanted != 0)
            m_instr.CloseChannel(channel);
        else
            m_instr.OpenChannel(channel);
        outcome.taken = true;
    } catch (const fw::CUserException&) {
        const std::string failure = FailureWords();
        ReportInstrError(m_instr, m_ui, m_instr.GetLastStatus());
        // Nobody knows whether the card moved before the call failed.
        m_panel.SwitchFailed(index);
        outcome.readBack = ReadBackNoting(ReadBackReport::Silent);
        if (outcome.readBack != ReadBack::Applied)
            m_panel.MarkUnread(index);
        Record(action, index, failure, ReadBackWords(outcome.readBack, index));
        return outcome;
    }
    m_panel.RecordCommanded(index, wanted);
    if (readBackByRule && (m_bVerify || contradicted))
        outcome.readBack = ReadBackNoting(ReadBackReport::Tell);
    Record(action, index, "done", ReadBackWords(outcome.readBack, index));
    return outcome;
}

SwitchOutcome SwitchService::Reset()
{
    BusyScope busy(*this);
    fw::WaitCursor wait(m_ui);
    SwitchOutcome outcome;
    std::string failure;
    try {
        m_instr.OpenChannelList(WholeCardList(m_instr.GetCardNumber()));
        outcome.taken = true;
    } catch (const fw::CUserException&) {
        failure = FailureWords();
        ReportInstrError(m_instr, m_ui, m_instr.GetLastStatus());
    }
    if (outcome.taken) {
        // A relay the card contradicted stays marked unless open agrees
        // with what the card last reported.
        m_panel.SetCommandedStates(RelayStates{});
        if (m_bVerify)
            outcome.readBack = ReadBackNoting(ReadBackReport::Tell);
        Record(HistoryAction::Reset, -1, "done", ReadBackWords(outcome.readBack, -1));
        return outcome;
    }
    // Some relays or all may have opened; only the reply may have been lost.
    for (int n = 0; n < kChannelCount; ++n)
        m_panel.SwitchFailed(n);
    outcome.readBack = ReadBackNoting(ReadBackReport::Silent);
    if (outcome.readBack != ReadBack::Applied)
        m_panel.MarkAllUnread();
    Record(HistoryAction::Reset, -1, failure, ReadBackWords(outcome.readBack, -1));
    return outcome;
}

ReadBack SwitchService::ReadRelays()
{
    BusyScope busy(*this);
    fw::WaitCursor wait(m_ui);
    const ReadBack readBack = ReadBackNoting(ReadBackReport::Tell);
    Record(HistoryAction::ReadBack, -1, readBack == ReadBack::Failed ? FailureWords() : "done",
           ReadBackWords(readBack, -1));
    return readBack;
}

ReadBack SwitchService::FollowCard()
{
    if (Busy())
        return ReadBack::NotRun;
    BusyScope busy(*this);
    const ReadBack readBack = ReadBackNoting(ReadBackReport::Tell);
    if (readBack == ReadBack::Failed) {
        // Following shows the card as it is; after a failure nobody knows.
        m_panel.MarkAllUnread();
        Record(HistoryAction::ReadBack, -1, FailureWords() + "; following stopped", ReadBackWords(readBack, -1));
    }
    return readBack;
}

RestoreOutcome SwitchService::RestoreSetup(const ChannelSet& closed)
{
    BusyScope busy(*this);
    RestoreOutcome outcome;
    if (auto why = SetupRefusal(closed)) {
        m_ui.MessageBox(*why);
        outcome.refused = true;
        outcome.summary = *why;
        Record(HistoryAction::Restore, -1, "refused: " + *why, "");
        return outcome;
    }
    fw::WaitCursor wait(m_ui);
    SwitchOutcome last;
    for (const RelayChange& change : SetupChanges(KnownStates(), closed)) {
        last = Switch(change.index, change.to, false, HistoryAction::Restore);
        if (!last.taken) {
            outcome.stopped = true;
            break;
        }
        ++outcome.switched;
    }
    // A failed switch was read back already; when that failed too the card
    // is not asked again (one message, one time-out).
    if (last.readBack == ReadBack::NotRun)
        outcome.verify = ReadBackNoting(ReadBackReport::Tell);
    else
        outcome.verify = last.readBack;
    if (outcome.verify == ReadBack::Applied)
        outcome.notAsSaved = CountNotAsSaved(m_panel.m_nState, closed);
    outcome.summary = std::to_string(outcome.switched) + " switched, ";
    outcome.summary += outcome.notAsSaved >= 0 ? std::to_string(outcome.notAsSaved) + " not as saved"
                                               : std::string("the card could not be read back to check them");
    if (outcome.stopped)
        outcome.summary += "; the rest was not sent after the failure";
    outcome.summary += ".";
    Record(HistoryAction::Restore, -1, outcome.summary, ReadBackWords(outcome.verify, -1));
    wait.End();
    m_ui.MessageBox("Setup restored: " + outcome.summary);
    return outcome;
}

RelayStates SwitchService::KnownStates() const
{
    RelayStates now = m_panel.m_nState;
    for (std::size_t n = 0; n < now.size(); ++n)
        if (m_panel.m_check[n].Look() == RelayLook::Unknown)
            now[n] = -1;
    return now;
}

ReadBack SwitchService::ReadBackNoting(ReadBackReport report)
{
    const ReadBack readBack = ReadBackRelays(m_instr, m_ui, m_panel, report);
    if (readBack == ReadBack::Applied && m_history && m_panel.m_changedOutside.any())
        m_history->AddOutsideChanges(std::chrono::system_clock::now(), m_panel.m_changedOutside, m_panel.m_nState,
                                     m_instr.GetCardNumber(), m_panel.m_labels);
    return readBack;
}

void SwitchService::Record(HistoryAction action, int index, std::string result, std::string readBack)
{
    if (!m_history)
        return;
    const int card = m_instr.GetCardNumber();
    HistoryEntry entry{std::chrono::system_clock::now(),
                       index < 0 ? -1 : card * 100 + index,
                       "",
                       action,
                       std::move(result),
                       std::move(readBack)};
    if (index >= 0)
        entry.label = std::string(LabelText(m_panel.m_labels[std::size_t(index)].com));
    m_history->Add(std::move(entry));
}

std::string SwitchService::ReadBackWords(ReadBack readBack, int index) const
{
    switch (readBack) {
    case ReadBack::NotRun:
        return "";
    case ReadBack::Failed:
        return "failed";
    case ReadBack::Short:
        return "no states in the reply";
    case ReadBack::Applied:
        break;
    }
    if (index >= 0) {
        const RelayCheck& check = m_panel.m_check[std::size_t(index)];
        std::string words = StateWord(m_panel.m_nState[std::size_t(index)]);
        if (check.Look() == RelayLook::Mismatch)
            words += std::string(" (commanded ") + StateWord(check.commanded) + ")";
        return words;
    }
    std::string closed;
    for (int n = 0; n < kChannelCount; ++n)
        if (m_panel.m_nState[std::size_t(n)] != 0)
            closed += (closed.empty() ? "" : ",") + std::to_string(n);
    return closed.empty() ? "all open" : "closed: " + closed;
}

std::string SwitchService::FailureWords()
{
    const ViStatus status = m_instr.GetLastStatus();
    if (status == VI_ERROR_TMO)
        return "timed out";
    if (status == INSTR_ERROR_STATUS)
        return "the card reported an error";
    return "failed: " + StatusWords(status);
}
