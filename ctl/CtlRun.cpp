/*
 * Carries out a parsed command line: finds and opens the card, loads labels and interlocks, checks
 * all channel words, reads the relays, then runs the commands in order. Each stage needs the one
 * before it, and a failure before the first command ends the run with the usage status. Switching
 * goes through a service that works on a panel model, and reports are built from that model
 * afterwards. One flag remembers whether the model still matches the last read-back, which saves
 * repeated reads.
 */
#include "ctl/CtlRun.h"

#include <array>
#include <ctime>
#include <memory>

#include "ctl/ChannelWords.h"
#include "ctl/ConsoleUserInterface.h"
#include "discovery/CInstrFinder.h"
#include "discovery/CommandLine.h"
#include "framework/UserException.h"
#include "instr/ConnectionInfo.h"
#include "instr/ReportInstrError.h"
#include "model/AtomicFile.h"
#include "model/CPan1Obj.h"
#include "model/DefaultLabelFile.h"
#include "model/Interlocks.h"
#include "model/PanelHost.h"
#include "model/SetupFile.h"
#include "res/Strings.h"
#include "switching/SwitchService.h"

namespace {

// The panel's options for discovery: --resource follows /a's rule (blanks
// skipped, upper-cased), so both programs open the same text.
CommandLineOptions DiscoveryOptions(const CtlOptions& o)
{
    CommandLineOptions options;
    options.visaFile = o.visa;
    // When the parse yields no resource, the text is used as it was given.
    if (o.resource)
        options.resource = ParseArguments({"/a", *o.resource}).resource.value_or(*o.resource);
    options.labelFile = o.labels;
    options.reset = o.reset;
    // A script closes relays in one run and checks them in the next: only
    // --reset resets the card, even one reached over the backplane.
    options.resetDirectVxi = false;
    options.debug = o.debug;
    return options;
}

// Holds the state of one run; Run is meant to be called once, as it fills m_run and hands it back.
// The options, streams and loader are held by reference and must outlive it. m_switching is
// declared after the instrument, the messages and the panel it is built on, so it is destroyed
// before them.
class Runner {
public:
    Runner(const CtlOptions& options, std::ostream& out, std::ostream& err, fw::LibraryLoader& loader)
        : m_o(options), m_out(out), m_err(err), m_loader(loader), m_ui(err, options.card)
    {
    }

    RunReport Run();

private:
    bool Discover();
    bool CardAtResource(int card);
    bool CheckChannels();
    void RunCommand(CommandReport& report);
    void SwitchRelays(CommandReport& report, std::int32_t state);
    void Reset(CommandReport& report);
    void Read(CommandReport& report);
    void Save(CommandReport& report);
    void Restore(CommandReport& report);
    void SelfTest(CommandReport& report);
    bool ReadCard(CommandReport& report);
    void Fail(CommandReport& report, const std::string& why);
    RelayReport Relay(int index) const;
    std::vector<int> Channels(const CtlCommand& command) const;
    int Card() const { return m_instr->GetCardNumber(); }
    void Usage(const std::string& why);

    const CtlOptions& m_o;
    std::ostream& m_out;
    std::ostream& m_err;
    fw::LibraryLoader& m_loader;
    ConsoleUserInterface m_ui;
    ConnectionInfo m_conn;
    std::unique_ptr<CInstr> m_instr;
    NoPanelWindows m_host;
    std::unique_ptr<CPan1Obj> m_panel;
    std::unique_ptr<SwitchService> m_switching;
    bool m_fresh = false;  // the model holds a read-back no switch has followed
    RunReport m_run;
};

void Runner::Usage(const std::string& why)
{
    // Records the error in all three places: the error stream, the JSON errors and the exit
    // status. It does not stop the run; the caller has to return.
    m_err << kCtlPrefix << why << std::endl;
    m_run.errors.push_back(why);
    m_run.exitStatus = kExitUsage;
}

RunReport Runner::Run()
{
    // True only when list is the sole command. Beside others, as in "list read", a card must be
    // opened and list runs as an ordinary command.
    const bool listing = m_o.commands.size() == 1 && m_o.commands[0].verb == Verb::List;
    if (!Discover() && !listing)
        return m_run;
    if (listing) {
        // A failed search has already set the usage status, and then no entries are printed.
        if (m_run.exitStatus == kExitOk)
            for (const ListEntry& entry : m_run.list)
                if (!m_o.json)
                    m_out << ListLine(entry) << '\n';
        m_out.flush();
        return m_run;
    }
    const std::string labelFile = m_instr->GetLabelFileName();
    // Only a file named with --labels ends the run when it cannot be read; for the default file
    // nothing is checked here.
    if (m_o.labels)
        if (const auto problem = LabelFileProblem(labelFile)) {
            Usage("the label file " + labelFile + " cannot be read: " + *problem);
            return m_run;
        }
    // Has to come before CheckChannels, which looks words up in the labels this object holds.
    m_panel = std::make_unique<CPan1Obj>(m_host, labelFile, m_instr->GetAddressText());
    for (const InterlockProblem& problem : m_panel->m_interlocks.problems)
        m_err << kCtlPrefix << labelFile << ", line " << problem.line << ": " << problem.message
              << "; this interlock is not in force" << std::endl;
    if (!CheckChannels())
        return m_run;
    m_switching = std::make_unique<SwitchService>(*m_instr, m_ui, *m_panel);
    m_switching->SetVerifyAfterSwitching(m_o.verify);
    // Where the card stands before anything is switched: interlocks and
    // restores rest on it. A failure is told; relays then count as unknown.
    m_fresh = m_switching->ReadRelays() == ReadBack::Applied;

    bool failed = false;
    for (const CtlCommand& command : m_o.commands) {
        // Added even for a command that will be skipped, so the report lists every command given.
        // The reference holds only until the next emplace_back, which may move the elements.
        CommandReport& report = m_run.commands.emplace_back();
        report.command = command;
        if (failed && !m_o.keepGoing)
            continue;
        report.ran = true;
        // Marks where this command's messages begin, as Told also holds those from discovery and
        // earlier commands.
        const std::size_t toldBefore = m_ui.Told().size();
        RunCommand(report);
        // The messages go in front of the reasons Fail has added: first what was told, then why
        // the command failed.
        report.errors.insert(report.errors.begin(), m_ui.Told().begin() + std::ptrdiff_t(toldBefore),
                             m_ui.Told().end());
        if (!report.ok) {
            failed = true;
            m_run.exitStatus = kExitFailed;
        }
        if (!m_o.json)
            WriteCommandText(m_out, report);
    }
    return m_run;
}

bool Runner::Discover()
{
    // Label file and timeout must be in m_conn before DiscoverInstrument, which is given it to
    // open the card.
    m_conn.m_strLabelFile = m_o.labels.value_or(kDefaultLabelFile);
    if (m_o.timeoutMs)
        m_conn.m_nTimeoutMs = *m_o.timeoutMs;
    const CommandLineOptions options = DiscoveryOptions(m_o);
    // Why no card was opened is always told; every step with --debug.
    const LogVoice voice{"cvs7316-ctl", ""};
    const DebugLog log = m_o.debug ? DebugLog(m_err, voice) : DebugLog::TellOnly(m_err, voice);
    m_instr = DiscoverInstrument(options, m_loader, m_ui, m_conn, log);
    // Tested before m_instr, because a choice left open calls for the list of offers and not for
    // "no card found".
    if (m_ui.Unanswered()) {
        // An offer without a resource is a card inside the resource already opened, so it takes
        // that address and its number is the card number. For a resource offer the card number is
        // not known yet.
        for (const auto& offer : m_ui.Offered())
            m_run.list.push_back({offer.number, offer.resource.empty() ? m_conn.m_strAddress : offer.resource,
                                  offer.resource.empty() ? std::optional<int>(offer.number) : std::nullopt});
        // No error is recorded for a bare list, so the status stays 0 and Run prints the offers.
        const bool listing = m_o.commands.size() == 1 && m_o.commands[0].verb == Verb::List;
        if (listing)
            return false;
        std::string why =
            m_o.card ? "there is no card " + std::to_string(*m_o.card) + " among" : "choose with --card N among";
        why += " the " + std::to_string(m_run.list.size()) + " cards the search found:";
        for (const ListEntry& entry : m_run.list)
            why += "\n  " + ListLine(entry);
        Usage(why);
        return false;
    }
    // Both an absent instrument and one that is not attached count as no card; nothing below may
    // use m_instr before this test.
    if (!m_instr || !m_instr->IsAttached()) {
        Usage(m_o.resource ? "no card opened at " + m_conn.m_strAddress : std::string("no card found"));
        return false;
    }
    // A resource opened directly has no card choice (the card number stays
    // 1, as with the panel's /a); --card then names the card of the
    // switchbox, which must be an R7316.
    if (m_o.resource && m_o.card && !CardAtResource(*m_o.card))
        return false;
    m_run.resource = m_instr->GetAddressText();
    m_run.cardNumber = m_instr->GetCardNumber();
    // --card names one of several; with one card found it may only name it.
    if (m_o.card && !m_ui.CardUsed() && *m_o.card != 1 && *m_o.card != m_run.cardNumber) {
        // With card 3 found alone, --card 3 passes as its number and --card 1 as its place in a
        // list of one; --card 2 ends here.
        Usage("there is no card " + std::to_string(*m_o.card) + ": the search found only " + m_run.resource + " card " +
              std::to_string(m_run.cardNumber));
        return false;
    }
    // Gives the list its one entry on success, which the list command relies on when it takes the
    // front.
    m_run.list.push_back({1, m_run.resource, m_run.cardNumber});
    return true;
}

bool Runner::CardAtResource(int card)
{
    std::string type;
    try {
        // A failed query is reported but does not return; the type test below decides with
        // whatever text there is.
        m_instr->QueryCardType(std::int16_t(card), type);
    } catch (const fw::CUserException&) {
        ReportInstrError(*m_instr, m_ui, m_instr->GetLastStatus());
    }
    if (!type.starts_with(res::LoadString(res::IDS_R7316_ID))) {
        Usage("card " + std::to_string(card) + " of " + m_conn.m_strAddress + " is no R7316" +
              (type.empty() ? std::string() : " (it answers \"" + type + "\")"));
        return false;
    }
    // Set only after the type test, so a refused card leaves m_conn as it was. The option parser
    // limits the number to 99, which fits 16 bits.
    m_conn.m_nCardNumber = std::int16_t(card);
    return true;
}

std::vector<int> Runner::Channels(const CtlCommand& command) const
{
    // Drops the error text, which is sound only because CheckChannels has already passed the same
    // words with the same labels and card number.
    return PickChannels(command.words, Card(), m_panel->m_labels).indexes;
}

bool Runner::CheckChannels()
{
    // Every channel of every command is checked before anything is sent.
    for (const CtlCommand& command : m_o.commands) {
        // The other verbs are skipped because their words, where they take one, are file names.
        if (command.verb != Verb::Close && command.verb != Verb::Open && command.verb != Verb::Read)
            continue;
        const ChannelPick pick = PickChannels(command.words, Card(), m_panel->m_labels);
        if (!pick.error.empty()) {
            Usage(std::string(VerbName(command.verb)) + ": " + pick.error);
            return false;
        }
    }
    return true;
}

void Runner::RunCommand(CommandReport& report)
{
    switch (report.command.verb) {
    case Verb::Close:
        return SwitchRelays(report, 1);
    case Verb::Open:
        return SwitchRelays(report, 0);
    case Verb::Reset:
        return Reset(report);
    case Verb::Read:
        return Read(report);
    case Verb::Save:
        return Save(report);
    case Verb::Restore:
        return Restore(report);
    case Verb::SelfTest:
        return SelfTest(report);
    case Verb::List:
        report.relays.clear();
        // The front entry exists because commands run only after Discover has succeeded and added
        // it.
        report.summary = ListLine(m_run.list.front());
        return;
    }
}

void Runner::Fail(CommandReport& report, const std::string& why)
{
    // May be called several times for one command, and each reason is kept. It writes to the
    // stream directly and not through m_ui, so Run does not copy the same text into the errors a
    // second time.
    report.ok = false;
    m_err << kCtlPrefix << VerbName(report.command.verb) << ": " << why << std::endl;
    report.errors.push_back(why);
}

RelayReport Runner::Relay(int index) const
{
    const auto n = std::size_t(index);
    const RelayCheck& check = m_panel->m_check[n];
    // Takes what the model holds at this moment, so it has to be called after the switch or read
    // it reports. Index 3 on card 1 becomes channel 103.
    return {Card() * 100 + index, std::string(LabelText(m_panel->m_labels[n].com)), m_panel->m_nState[n], check.Look(),
            check.commanded};
}

void Runner::SwitchRelays(CommandReport& report, std::int32_t state)
{
    const std::vector<int> channels = Channels(report.command);
    if (state != 0) {
        // The whole command is refused before anything is sent when one of
        // its closes would meet a relay closed, in doubt, or closed by it.
        ChannelSet closing;
        // closing grows as the loop goes on, so each channel is tested against the ones before it
        // in the same command. Opens skip this test.
        for (const int index : channels) {
            if (const auto why = m_switching->CloseRefusal(index, closing))
                return Fail(report, "refused, nothing switched: " + *why);
            closing.set(std::size_t(index));
        }
    }
    // Cleared before the first switch, so even a failed one makes the next read or save ask the
    // card again.
    m_fresh = false;
    // Nothing is undone on a failure: with "close 1 2 3" and a failure at 2, channel 1 stays as
    // switched and 3 is sent only with --keep-going.
    for (const int index : channels) {
        const SwitchOutcome outcome = m_switching->SwitchRelay(index, state);
        const RelayReport relay = Relay(index);
        // Added before the outcome is judged, so the relay that failed is in the report too.
        report.relays.push_back(relay);
        if (!outcome.taken) {
            Fail(report, RelayName(Card(), index, m_panel->m_labels) +
                             (outcome.refused ? " was refused by an interlock" : " was not switched"));
            if (!m_o.keepGoing)
                return;
        } else if (relay.look != RelayLook::Normal || relay.state != state) {
            // The switch was taken, yet the model shows a doubt, a mismatch or the other state,
            // and that fails the command as well.
            Fail(report, RelayLine(relay) + ": not as commanded");
            if (!m_o.keepGoing)
                return;
        }
    }
}

void Runner::Reset(CommandReport& report)
{
    m_fresh = false;
    const SwitchOutcome outcome = m_switching->Reset();
    if (!outcome.taken)
        return Fail(report, "the card did not take the reset");
    // The states are compared only after an applied read-back. Each relay still closed adds its
    // own error, so one reset can report several.
    if (outcome.readBack == ReadBack::Applied)
        for (int n = 0; n < kChannelCount; ++n)
            if (m_panel->m_nState[std::size_t(n)] != 0)
                Fail(report, RelayLine(Relay(n)) + ": not opened by the reset");
}

bool Runner::ReadCard(CommandReport& report)
{
    // Lets "read save" use one read-back for both, as long as no switch, reset or restore came
    // between.
    if (m_fresh)
        return true;
    const ReadBack readBack = m_switching->ReadRelays();
    if (readBack == ReadBack::Short)
        Fail(report, "the card's reply held no relay states");
    else if (readBack != ReadBack::Applied)
        Fail(report, "the card could not be read back");
    // A failed read leaves the flag false, so the next command that needs the states tries again.
    m_fresh = readBack == ReadBack::Applied;
    return m_fresh;
}

void Runner::Read(CommandReport& report)
{
    // A failed read has already failed the command, but the relays are still listed from the model
    // with the look they have there.
    const bool read = ReadCard(report);
    std::vector<int> channels = Channels(report.command);
    // No words gave an empty list above, which here becomes all the channels.
    if (report.command.words.empty())
        for (int n = 0; n < kChannelCount; ++n)
            channels.push_back(n);
    for (const int index : channels) {
        report.relays.push_back(Relay(index));
        if (read && report.relays.back().look == RelayLook::Mismatch)
            Fail(report, RelayLine(report.relays.back()) + ": not as commanded");
    }
}

void Runner::Save(CommandReport& report)
{
    // Without a good read-back no file is written, so a setup holds states the card reported and
    // an older file is not replaced by doubtful ones.
    if (!ReadCard(report))
        return;
    ChannelSet closed;
    for (std::size_t n = 0; n < m_panel->m_nState.size(); ++n)
        closed.set(n, m_panel->m_nState[n] != 0);
    // Cards of a switchbox share its address: the card number tells them apart.
    const std::optional<int> card = m_instr->GetLogicalAddress() >= 10000 ? std::optional<int>(Card()) : std::nullopt;
    // The parser demands exactly one word for save and restore, so words[0] exists.
    const std::string& file = report.command.words[0];
    const std::string text = FormatSetup(m_instr->GetAddressText(), card, closed, SetupTimeStamp(std::time(nullptr)));
    if (const auto why = WriteFileAtomically(file, text))
        Fail(report, "cannot write " + file + ": " + *why);
}

void Runner::Restore(CommandReport& report)
{
    const std::string& file = report.command.words[0];
    // Reading the file and finding the section both come before anything is sent, so a bad file or
    // one for another card leaves the relays alone.
    const SetupRead setup = ReadSetupFile(file);
    if (!setup.Ok())
        return Fail(report, setup.Message(file) + "; nothing switched");
    const SetupSection* section = FindSetupSection(setup.setup, m_instr->GetAddressText(), Card());
    if (!section)
        return Fail(report, file + " holds no setup for " + m_instr->GetAddressText() + " card " +
                                std::to_string(Card()) + "; nothing switched");
    // The relays the restore switches or finds not as saved are printed.
    const RelayStates before = m_panel->m_nState;
    // The looks are copied because the restore changes the panel's own; the loop below needs those
    // from before.
    std::array<RelayLook, kChannelCount> looksBefore{};
    for (std::size_t n = 0; n < looksBefore.size(); ++n)
        looksBefore[n] = m_panel->m_check[n].Look();
    // Cleared first, so the return on a refusal also leaves the next read to ask the card.
    m_fresh = false;
    const RestoreOutcome outcome = m_switching->RestoreSetup(section->closed);
    if (outcome.refused)
        return Fail(report, "refused, nothing switched");
    // The restore ends with its own read-back; when that was applied, a following read or save
    // need not repeat it.
    m_fresh = outcome.verify == ReadBack::Applied;
    // A relay is listed when its state changed, it was in doubt before, it differs from the setup,
    // or its look is not normal now. One that was closed, is saved as closed and looks normal
    // throughout is left out.
    for (std::size_t n = 0; n < before.size(); ++n) {
        const bool wanted = section->closed.test(n);
        if (before[n] != m_panel->m_nState[n] || looksBefore[n] == RelayLook::Unknown ||
            (m_panel->m_nState[n] != 0) != wanted || m_panel->m_check[n].Look() != RelayLook::Normal)
            report.relays.push_back(Relay(int(n)));
    }
    report.summary = outcome.summary;
    // A stopped restore is told first and alone, as a count of relays not as saved would only
    // repeat its effect. Otherwise 0 is success, a negative count means there was no read-back,
    // and a positive one is the number of relays that differ.
    if (outcome.stopped)
        Fail(report, "a switch failed; the rest of the setup was not sent");
    else if (outcome.notAsSaved != 0)
        Fail(report, outcome.notAsSaved < 0
                         ? std::string("the card could not be read back to check the setup")
                         : std::to_string(outcome.notAsSaved) +
                               (outcome.notAsSaved == 1 ? " relay is" : " relays are") + " not as saved");
}

void Runner::SelfTest(CommandReport& report)
{
    std::string text;
    try {
        m_instr->SelfTest(text);
    } catch (const fw::CUserException&) {
        ReportInstrError(*m_instr, m_ui, m_instr->GetLastStatus());
        return Fail(report, "the self test did not run");
    }
    // Set before the test, so the card's answer is in the report whether it passed or not.
    report.summary = text;
    // Only an answer that begins with "0," passes; "10," does not, as the comma must follow the
    // zero at once.
    if (text.rfind("0,", 0) != 0)
        Fail(report, "the self test failed: " + text);
}

}  // namespace

// In JSON mode Run writes no text to out, so the document stands there alone. It is written after
// usage errors too, with the exit status and errors inside; the caller gets the same report back.
RunReport RunCtl(const CtlOptions& options, std::ostream& out, std::ostream& err, fw::LibraryLoader& loader)
{
    Runner runner(options, out, err, loader);
    RunReport run = runner.Run();
    if (options.json)
        WriteJson(out, run);
    return run;
}
