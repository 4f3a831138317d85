/*
 * Writes the card's relay states to a setup file, restores them from one, and keeps a short list
 * of the files used. Save and Restore both hold the follower for their whole run and return early
 * when a step fails or the user cancels. Restore switches nothing until the file was read, a
 * section chosen, the service raised no refusal and the user confirmed the changes.
 */
#include "app/SetupCommands.h"

#include <algorithm>
#include <ctime>
#include <filesystem>

#include "app/CardFollower.h"
#include "model/AtomicFile.h"
#include "model/SetupDiff.h"
#include "model/SetupFile.h"
#include "switching/SwitchService.h"
#include "visa/visa.h"

namespace {

constexpr const char* kFilter = "Setups (*.setup)";

// Keeps following from changing the card's picture while a dialog is open.
class FollowHold {
public:
    // The destructor releases, so every early return in Save and Restore ends the hold as well.
    explicit FollowHold(CardFollower& f) : m_f(f) { m_f.Hold(); }
    ~FollowHold() { m_f.Release(); }
    FollowHold(const FollowHold&) = delete;
    FollowHold& operator=(const FollowHold&) = delete;

private:
    CardFollower& m_f;
};

// Cards of a switchbox share its address; the card number tells them apart.
std::optional<int> CardLine(CInstr& instr)
{
    const auto type = instr.GetInterfaceType();
    if (type == VI_INTF_VXI || type == VI_INTF_GPIB_VXI)
        return std::nullopt;
    return instr.GetCardNumber();
}

// Card 2 gives the address followed by " card 2"; without a card number the address stands alone.
std::string CardText(const std::string& address, std::optional<int> card)
{
    return card ? address + " card " + std::to_string(*card) : address;
}

}  // namespace

SetupCommands::SetupCommands(fw::UserInterface& ui, CardFollower& follower) : m_ui(ui), m_follower(follower) {}

std::string SetupCommands::Suggested() const
{
    if (m_recent.empty())
        return "cvr7316.setup";
    return m_recent.front();
}

// A file already listed moves to the front: with A, B, C listed, remembering C gives C, A, B. A
// fifth different file pushes the oldest out. Paths are made absolute and normalized so that two
// spellings of one path match.
void SetupCommands::Remember(const std::string& file)
{
    std::error_code ec;
    std::string full = std::filesystem::absolute(file, ec).lexically_normal().string();
    if (ec)
        full = file;
    m_recent.erase(std::remove(m_recent.begin(), m_recent.end(), full), m_recent.end());
    m_recent.insert(m_recent.begin(), full);
    if (m_recent.size() > kRecentCount)
        m_recent.resize(kRecentCount);
}

std::optional<std::string> SetupCommands::Recent(std::size_t n) const
{
    if (n >= m_recent.size())
        return std::nullopt;
    return m_recent[n];
}

// Index 0 gives "&1 " and the file name without its folder; the ampersand makes the digit the
// item's access key.
std::string SetupCommands::RecentMenuText(std::size_t n) const
{
    if (n >= m_recent.size())
        return "";
    return "&" + std::to_string(n + 1) + " " + std::filesystem::path(m_recent[n]).filename().string();
}

void SetupCommands::Save(SwitchService& service)
{
    FollowHold hold(m_follower);
    auto file = m_ui.ChooseFile(true, "Save Setup", Suggested(), kFilter);
    if (!file)
        return;
    // The name "rack" becomes "rack.setup", while a name with any extension is kept as typed.
    if (std::filesystem::path(*file).extension().empty())
        *file += ".setup";
    // What the card reports, not what the panel believes.
    const ReadBack readBack = service.ReadRelays();
    if (readBack != ReadBack::Applied) {
        m_ui.MessageBox("The setup was not saved: the card's relays could not be read back.");
        return;
    }
    CInstr& instr = service.Instr();
    ChannelSet closed;
    for (int n = 0; n < kChannelCount; ++n)
        closed.set(std::size_t(n), service.Panel().m_nState[std::size_t(n)] != 0);
    const std::string text =
        FormatSetup(instr.GetAddressText(), CardLine(instr), closed, SetupTimeStamp(std::time(nullptr)));
    // The result carries the reason for a failure; no value means the file was written.
    if (const auto why = WriteFileAtomically(*file, text)) {
        m_ui.MessageBox("The setup could not be written to " + *file + ": " + *why + ".");
        return;
    }
    Remember(*file);
}

void SetupCommands::Restore(SwitchService& service, std::optional<std::string> file)
{
    FollowHold hold(m_follower);
    // A recent setup arrives with its file name and skips the dialog.
    if (!file)
        file = m_ui.ChooseFile(false, "Restore Setup", Suggested(), kFilter);
    if (!file)
        return;
    const SetupRead read = ReadSetupFile(*file);
    if (!read.Ok()) {
        m_ui.MessageBox("The setup was not restored; nothing was switched.\n" + read.Message(*file));
        return;
    }
    // The file is remembered once it has been read, even if the restore is refused or declined
    // further down.
    Remember(*file);
    CInstr& instr = service.Instr();
    const std::string address = instr.GetAddressText();
    const int card = instr.GetCardNumber();
    const SetupSection* section = FindSetupSection(read.setup, address, card);
    if (!section) {
        // A single section may go to another card if the user agrees. With none or several there
        // is no telling which one is meant, so the restore ends.
        if (read.setup.sections.size() != 1) {
            m_ui.MessageBox("The setup was not restored: " + *file + " holds no setup for " +
                            CardText(address, CardLine(instr)) + ".");
            return;
        }
        section = &read.setup.sections.front();
        const std::string savedFor = CardText(section->name, section->card);
        if (!m_ui.Confirm("This setup was saved for " + savedFor + ", not for " + CardText(address, CardLine(instr)) +
                              ".",
                          "Restore it to this card all the same?"))
            return;
    }
    // Asked before the changes are listed, so the user is not offered a setup that the service
    // refuses.
    if (const auto why = service.SetupRefusal(section->closed)) {
        m_ui.MessageBox(*why);
        return;
    }
    // Only the differences from the known states are shown, and without any the service is not
    // called.
    const std::vector<RelayChange> changes = SetupChanges(service.KnownStates(), section->closed);
    if (changes.empty()) {
        m_ui.MessageBox("The card is already as saved in " + std::filesystem::path(*file).filename().string() + ".");
        return;
    }
    // One change reads "1 relay changes", three read "3 relays change".
    const std::string count =
        std::to_string(changes.size()) + (changes.size() == 1 ? " relay changes" : " relays change");
    const std::string name = std::filesystem::path(*file).filename().string();
    if (!m_ui.Confirm("Restore the setup from " + name + "? " + count + ":",
                      DescribeChanges(changes, card, service.Panel().m_labels)))
        return;
    service.RestoreSetup(section->closed);
}
