#include "discovery/ChooseCard.h"

#include <cstdio>
#include <vector>

#include "framework/UserException.h"
#include "instr/ReportInstrError.h"
#include "res/Strings.h"
#include "visa/visa.h"
#include "cvr7316/cvr7316.h"

namespace {

constexpr int kLastCard = 99;
constexpr std::size_t kNumberPos = 5;  // just after "Card "

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

struct CardReply {
    std::string text;
    bool failed = false;
    ViStatus status = VI_SUCCESS;
};

// The card type; a failure is reported at once and leaves whatever text
// the driver wrote.
CardReply AskCardType(CInstr& instr, fw::UserInterface& ui, int card)
{
    CardReply reply;
    try {
        instr.QueryCardType(std::int16_t(card), reply.text);
    } catch (const fw::CUserException&) {
        reply.failed = true;
        reply.status = instr.GetLastStatus();
        ReportInstrError(instr, ui, reply.status);
    }
    return reply;
}

}  // namespace

std::string CardEntryText(int card)
{
    char text[32];
    std::snprintf(text, sizeof text, "Card %d  ", card);
    return text;
}

std::optional<int> CardFromEntry(const std::string& entry)
{
    if (entry.size() <= kNumberPos || !IsDigit(entry[kNumberPos]))
        return std::nullopt;
    int card = entry[kNumberPos] - '0';
    if (entry.size() > kNumberPos + 1 && IsDigit(entry[kNumberPos + 1]))
        card = card * 10 + (entry[kNumberPos + 1] - '0');
    return card;
}

void ChooseCard(CInstr& instr, ConnectionInfo& conn, fw::UserInterface& ui)
{
    const std::string expected = res::LoadString(res::IDS_R7316_ID);

    if (conn.m_nIntfType == VI_INTF_GPIB_VXI) {
        // The card number follows from the logical address; C remainder, so
        // an unknown address (-1) guesses 0.
        const int guess = conn.m_nLogicalAddr % 8 + 1;
        CardReply reply = AskCardType(instr, ui, guess);
        if (reply.failed && reply.status != INSTR_ERROR_STATUS)
            reply.text = "NONE";
        if (reply.text.starts_with(expected)) {
            conn.m_nCardNumber = std::int16_t(guess);
            return;
        }
    }
    if (conn.m_nIntfType == VI_INTF_VXI) {
        conn.m_nCardNumber = 1;
        return;
    }

    std::vector<std::string> cards;
    int firstMatch = 0;
    for (int card = 1; card <= kLastCard; ++card) {
        const CardReply reply = AskCardType(instr, ui, card);
        if (reply.text.starts_with("NONE"))
            break;
        if (reply.text.starts_with(expected)) {
            cards.push_back(CardEntryText(card));
            if (firstMatch == 0)
                firstMatch = card;
        }
        // Only a card with queued errors lets the scan go on past a failure.
        if (reply.failed && reply.status != INSTR_ERROR_STATUS)
            break;
    }
    conn.m_nCardNumber = std::int16_t(firstMatch == 0 ? 1 : firstMatch);

    if (cards.size() > 1) {
        std::string chosen;
        if (ui.ChooseOne(cards, chosen) == fw::IDOK) {
            if (const auto card = CardFromEntry(chosen))
                conn.m_nCardNumber = std::int16_t(*card);
        }
    }
}
