#pragma once
// The desktop of a program without one: every message is a line on the
// error stream, nothing waits for a person. A choice among several cards or
// resources is answered by --card, or else refused and kept, so the caller
// can list what was offered.
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "framework/UserInterface.h"

// "cvs7316-ctl: "
inline constexpr const char* kCtlPrefix = "cvs7316-ctl: ";

class ConsoleUserInterface final : public fw::UserInterface {
public:
    // `card`: --card N. Among resources it is the N-th one; among the cards
    // of a switchbox it is card number N.
    ConsoleUserInterface(std::ostream& err, std::optional<int> card) : m_err(err), m_card(card) {}

    void MessageBox(const std::string& text) override;
    // "text (detail)" on one line.
    void MessageBoxWithDetail(const std::string& text, const std::string& detail) override;
    int ChooseOne(const std::vector<std::string>& entries, std::string& chosen) override;
    void BeginWaitCursor() override {}
    void EndWaitCursor() override {}
    void Beep() override {}
    void ShowHelpIndex(const std::string&) override {}
    void DestroyMainWindow() override {}

    // One entry of a choice discovery offered: --card `number` picks it.
    struct Offer {
        int number = 0;
        std::string resource;  // empty for a card of the resource opened
        friend bool operator==(const Offer&, const Offer&) = default;
    };
    const std::vector<Offer>& Offered() const { return m_offered; }
    // A choice was offered and not answered (no --card, or no such entry).
    bool Unanswered() const { return m_unanswered; }
    // --card answered a choice.
    bool CardUsed() const { return m_cardUsed; }
    // What discovery told while it ran, in order.
    const std::vector<std::string>& Told() const { return m_told; }

private:
    std::ostream& m_err;
    std::optional<int> m_card;
    std::vector<Offer> m_offered;
    std::vector<std::string> m_told;
    bool m_unanswered = false;
    bool m_cardUsed = false;
};
