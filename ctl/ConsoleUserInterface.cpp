/*
 * Answers the calls a dialog would serve without waiting: messages are written out and kept, and a
 * choice is settled from the card number given at construction. Each entry is recorded with the
 * number that picks it, so a refused choice can still be listed afterwards.
 */
#include "ctl/ConsoleUserInterface.h"

#include "discovery/ChooseCard.h"

void ConsoleUserInterface::MessageBox(const std::string& text)
{
    m_told.push_back(text);
    m_err << kCtlPrefix << text << std::endl;
}

void ConsoleUserInterface::MessageBoxWithDetail(const std::string& text, const std::string& detail)
{
    MessageBox(detail.empty() ? text : text + " (" + detail + ")");
}

int ConsoleUserInterface::ChooseOne(const std::vector<std::string>& entries, std::string& chosen)
{
    chosen.clear();
    // The card choice offers "Card 5  " entries; the resource choice the
    // resource texts.
    bool cards = !entries.empty();
    // One entry that does not parse as a card makes the whole list count as resources, numbered
    // from 1.
    for (const std::string& entry : entries)
        cards = cards && CardFromEntry(entry).has_value();
    std::optional<std::size_t> pick;
    for (std::size_t n = 0; n < entries.size(); ++n) {
        const int number = cards ? *CardFromEntry(entries[n]) : int(n + 1);
        m_offered.push_back({number, cards ? std::string() : entries[n]});
        if (m_card && *m_card == number && !pick)
            pick = n;
    }
    if (!pick) {
        m_unanswered = true;
        return fw::IDCANCEL;
    }
    m_cardUsed = true;
    chosen = entries[*pick];
    return fw::IDOK;
}
