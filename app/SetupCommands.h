#pragma once
// Save Setup... and Restore Setup... (System menu) and the recent setups
// under them: the card's relay states to a setup file and back, through
// the switching service. The recent list lives as long as the program
// (there is no configuration file).
#include <optional>
#include <string>
#include <vector>

#include "framework/UserInterface.h"

class SwitchService;
class CardFollower;

class SetupCommands {
public:
    static constexpr std::size_t kRecentCount = 4;

    SetupCommands(fw::UserInterface& ui, CardFollower& follower);

    // Asks for a file, reads the card back and writes what it reports.
    void Save(SwitchService& service);
    // Asks for a file (or takes `file`), reads it, shows what would change
    // and, confirmed, restores it.
    void Restore(SwitchService& service, std::optional<std::string> file = std::nullopt);
    // The recent setup of menu item n (0 the most recent), if any.
    std::optional<std::string> Recent(std::size_t n) const;
    // "&1 rack.setup" for the menu; empty hides the item.
    std::string RecentMenuText(std::size_t n) const;

private:
    void Remember(const std::string& file);
    std::string Suggested() const;

    fw::UserInterface& m_ui;
    CardFollower& m_follower;
    std::vector<std::string> m_recent;  // most recent first
};
