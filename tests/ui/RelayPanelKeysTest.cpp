// The relay panel without a mouse: Tab order, arrows between the relays,
// bank keys through the bar's own actions, and what assistive technology
// reads of each control.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "RelayPanelFixture.h"
#include "UiTestSupport.h"
#include "framework/Keys.h"
#include "framework/ScrollBar.h"
#include "framework/WinApp.h"
#include "res/RelayPanelTemplate.h"
#include "ui/CPan1Dlg.h"
#include "ui/RelayFocus.h"

namespace {

using Key = fw::testing::Key;

// Drives the relay panel mostly by key presses and checks the focus, the bank, the calls recorded
// for the card and the accessible text. SetUp fills the model first; Open then sets the bank,
// builds the window and activates the frame, so that key presses go to the control with the focus.
// The arrow and bank-key suites derive from this fixture and add a parameter table.
class RelayPanelKeys : public RelayPanelFixture {
protected:
    void SetUp() override
    {
        RelayPanelFixture::SetUp();
        // Every third channel is closed. As 8 is no multiple of 3, the pattern shifts from one
        // bank to the next: bank 0 starts 1, 0, 0 and bank 1, from channel 8, starts 0, 1, 0. A
        // panel still showing the neighbouring bank's states is therefore noticed.
        for (int n = 0; n < 64; ++n)
            world.panel.m_nState[std::size_t(n)] = n % 3 == 0 ? 1 : 0;
    }
    // Opens the panel on this bank, in the active window.
    void Open(int bank = 0)
    {
        // The bank must be in the model before the dialog is built, since the panel opens on what
        // the model holds then.
        world.panel.m_nBank = bank;
        RelayPanelFixture::Open();
        // ASSERT_TRUE needs a void function, so this Open returns nothing and the tests use
        // dialog. A failure here ends Open but not the test that called it.
        ASSERT_TRUE(fw::testing::Activate(*frame));
        fw::testing::ProcessEvents();
    }
    int Focused() { return fw::testing::FocusedItemId(*dialog); }
    int RelayId(int position) { return res::IDC_RELAY[position]; }
};

TEST_F(RelayPanelKeys, OpensWithTheFocusOnTheFirstRelay)
{
    Open();
    EXPECT_EQ(Focused(), RelayId(0));
    EXPECT_NE(dialog->m_pRelay[0]->GetItemState() & fw::ODS_FOCUS, 0u);
}

TEST_F(RelayPanelKeys, TabRunsDownEachColumnThenToTheBarAndRoundAgain)
{
    Open();
    std::vector<int> visited;
    // The focus starts on relay 0, so the first Tab lands on relay 1. The ring has nine stops,
    // eight relays and the bar; the ninth press is back at relay 0 and the tenth shows the round
    // starting again.
    for (int i = 0; i < 10; ++i) {
        fw::testing::PressKeyInFocus(*dialog, Key::Tab);
        visited.push_back(Focused());
    }
    const std::vector<int> expected{RelayId(1), RelayId(2), RelayId(3),           RelayId(4), RelayId(5),
                                    RelayId(6), RelayId(7), res::IDC_BANK_SCROLL, RelayId(0), RelayId(1)};
    EXPECT_EQ(visited, expected);
    fw::testing::PressKeyInFocus(*dialog, Key::BackTab);
    fw::testing::PressKeyInFocus(*dialog, Key::BackTab);
    EXPECT_EQ(Focused(), res::IDC_BANK_SCROLL);  // the lamp and the fields take no focus
}

struct ArrowCase {
    const char* name;
    int from;
    Key key;
    int to;
};

class RelayPanelArrows : public RelayPanelKeys, public testing::WithParamInterface<ArrowCase> {};

TEST_P(RelayPanelArrows, MoveTheFocusToTheNeighbour)
{
    const auto& c = GetParam();
    Open();
    dialog->m_pRelay[std::size_t(c.from)]->SetFocus();
    fw::testing::ProcessEvents();
    fw::testing::PressKeyInFocus(*dialog, c.key);
    EXPECT_EQ(Focused(), RelayId(c.to));
    EXPECT_TRUE(world.instr.calls.empty());
    EXPECT_EQ(world.panel.m_nBank, 0);
}

// Positions 0 to 3 are the left column, 4 to 7 the right. Each direction has one case that moves
// and one at an edge. Up from 4 and Down from 3 matter most: plain steps of one would jump to the
// other column.
INSTANTIATE_TEST_SUITE_P(
    Moves, RelayPanelArrows,
    testing::Values(ArrowCase{"DownTheLeftColumn", 0, Key::Down, 1}, ArrowCase{"UpTheRightColumn", 6, Key::Up, 5},
                    ArrowCase{"RightAcross", 2, Key::Right, 6}, ArrowCase{"LeftAcross", 7, Key::Left, 3},
                    ArrowCase{"UpAtTheTopStays", 4, Key::Up, 4}, ArrowCase{"DownAtTheBottomStays", 3, Key::Down, 3},
                    ArrowCase{"LeftAtTheLeftStays", 1, Key::Left, 1},
                    ArrowCase{"RightAtTheRightStays", 5, Key::Right, 5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RelayFocus, NeighbourPositionCoversEveryEdge)
{
    for (int p = 0; p < 8; ++p) {
        // Up and Down stay within a column of four, Left and Right change the position by 4.
        // Position 4 gives 4, 5, 0 and 4 for Up, Down, Left and Right.
        EXPECT_EQ(NeighbourPosition(p, fw::VK_UP), p % 4 == 0 ? p : p - 1) << p;
        EXPECT_EQ(NeighbourPosition(p, fw::VK_DOWN), p % 4 == 3 ? p : p + 1) << p;
        EXPECT_EQ(NeighbourPosition(p, fw::VK_LEFT), p < 4 ? p : p - 4) << p;
        EXPECT_EQ(NeighbourPosition(p, fw::VK_RIGHT), p < 4 ? p + 4 : p) << p;
        EXPECT_EQ(NeighbourPosition(p, fw::VK_SPACE), p) << p;
    }
}

// Each bank key is one of the bar's own actions followed by the end of the
// scrolling, which redraws the panel once; the focus stays on its relay.
struct BankKeyCase {
    const char* name;
    int bank;
    Key key;
    int bankAfter;
};

class RelayPanelBankKeys : public RelayPanelKeys, public testing::WithParamInterface<BankKeyCase> {};

TEST_P(RelayPanelBankKeys, ChangeTheBankThroughTheBar)
{
    const auto& c = GetParam();
    Open(c.bank);
    // Relay 5 and not relay 0, where the focus starts, so a bank change that reset the focus would
    // be noticed.
    dialog->m_pRelay[5]->SetFocus();
    fw::testing::ProcessEvents();
    fw::testing::PressKeyInFocus(*dialog, c.key);
    EXPECT_EQ(world.panel.m_nBank, c.bankAfter);
    EXPECT_EQ(dialog->BankScrollBar()->GetScrollPos(), c.bankAfter);
    // One refresh is expected even where the bank cannot move, such as PageDown on bank 7, because
    // it comes from the end of the scrolling.
    EXPECT_EQ(world.refreshes, 1);
    EXPECT_EQ(Focused(), RelayId(5));
    // Bank 3 gives channel 3 * 8 + 5 = 29: the button reads Com  29, its accessible name is Relay
    // 129 and its state is 0, as 29 % 3 is 2.
    const int n = c.bankAfter * 8 + 5;
    EXPECT_EQ(dialog->m_pRelay[5]->m_strCom, "Com  " + std::to_string(n));
    EXPECT_EQ(dialog->m_pRelay[5]->m_nRelayState, world.panel.m_nState[std::size_t(n)]);
    EXPECT_EQ(fw::testing::Accessible(*dialog->m_pRelay[5]).name, "Relay " + std::to_string(100 + n));
    EXPECT_TRUE(world.instr.calls.empty());
}

INSTANTIATE_TEST_SUITE_P(Keys, RelayPanelBankKeys,
                         testing::Values(BankKeyCase{"PageDown", 2, Key::PageDown, 3},
                                         BankKeyCase{"PageDownAtTheLastBank", 7, Key::PageDown, 7},
                                         BankKeyCase{"PageUp", 2, Key::PageUp, 1},
                                         BankKeyCase{"PageUpAtTheFirstBank", 0, Key::PageUp, 0},
                                         BankKeyCase{"Home", 5, Key::Home, 0}, BankKeyCase{"End", 2, Key::End, 7}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RelayPanelKeys, SpaceOnARelayOfTheBankShownSwitchesItsChannel)
{
    Open(2);
    dialog->m_pRelay[5]->SetFocus();
    fw::testing::ProcessEvents();
    // Read before the key, which changes it. Bank 2, position 5 is channel 2 * 8 + 5 = 21, closed
    // by SetUp as 21 % 3 is 0, so Space must send one open for 121, the card's number for model
    // index 21.
    const int state = world.panel.m_nState[21];
    fw::testing::PressKeyInFocus(*dialog, Key::Space);
    EXPECT_EQ(world.instr.calls, (std::vector<FakeInstr::Call>{{state ? "open" : "close", 121}}));
    EXPECT_EQ(world.panel.m_nState[21], state ? 0 : 1);
}

// The style draws no focus on a scroll bar; ours marks the thumb with the
// dotted rectangle the buttons have, and only while the bar has the focus.
TEST_F(RelayPanelKeys, FocusedBankBarMarksItsThumb)
{
    Open(3);
    fw::CScrollBar& bar = *dialog->BankScrollBar();
    const auto plain = fw::testing::Grab(bar);
    bar.SetFocus();
    fw::testing::ProcessEvents();
    ASSERT_TRUE(bar.HasFocus());
    const auto marked = fw::testing::Grab(bar);
    ASSERT_EQ(marked.width, plain.width);
    int changed = 0, left = marked.width, right = -1;
    for (int y = 0; y < marked.height; ++y)
        for (int x = 0; x < marked.width; ++x)
            if (marked.Pixel(x, y) != plain.Pixel(x, y)) {
                ++changed;
                EXPECT_EQ(marked.Pixel(x, y), fw::RGB(0, 0, 0)) << x << "," << y;
                left = std::min(left, x);
                right = std::max(right, x);
            }
    // Without this check an unchanged picture would pass: left would still be the width and right
    // -1, which satisfy both bounds below.
    EXPECT_GT(changed, 10);
    // On the thumb of bank 3, in the middle of the track, not on the arrows.
    EXPECT_GT(left, marked.width / 4);
    // In a bar 232 pixels wide the bounds are 58 and 174; the thumb of bank 3 covers about 90 to
    // 115.
    EXPECT_LT(right, marked.width * 3 / 4);
    dialog->m_pRelay[0]->SetFocus();
    fw::testing::ProcessEvents();
    const auto after = fw::testing::Grab(bar);
    EXPECT_EQ(after.pixels, plain.pixels);
}

TEST_F(RelayPanelKeys, EveryControlHasAnAccessibleName)
{
    Open(3);
    EXPECT_EQ(fw::testing::Accessible(*dialog->m_pLamp).name, "Live card");
    const auto address = fw::testing::Accessible(*dialog->m_pAddress);
    EXPECT_EQ(address.name, "Address");
    EXPECT_EQ(address.value, "Addr Unknown");
    const auto bar = fw::testing::Accessible(*dialog->BankScrollBar());
    EXPECT_EQ(bar.name, "Bank");
    EXPECT_EQ(bar.description, "relays 124 to 131");  // the relays' own numbering
    const auto relay = fw::testing::Accessible(*dialog->m_pRelay[1]);
    EXPECT_EQ(relay.name, "Relay 125");
    EXPECT_EQ(relay.description,
              world.panel.m_nState[25] ? "normally open contact connected" : "normally closed contact connected");
    // These five need names of their own although RolesSayWhatEachControlIs expects them to be
    // absent from the dialog's accessible children.
    for (fw::CWnd* w : std::initializer_list<fw::CWnd*>{dialog->m_pHeader.get(), dialog->m_pAddressFrame.get(),
                                                        dialog->m_pMakerLogo.get(), dialog->m_pPnpLogo.get(),
                                                        dialog->m_pRelayFrame.get()})
        EXPECT_FALSE(fw::testing::Accessible(*w).name.empty());
}

TEST_F(RelayPanelKeys, NonLiveLampSaysNoCardAndEveryRelaySaysSo)
{
    // The colour in the context decides whether the panel counts as live, so it is set before the
    // dialog is built from that context.
    world.context.crInstr = fw::PanelColor(fw::kDarkGrey, {});
    Open();
    EXPECT_EQ(fw::testing::Accessible(*dialog->m_pLamp).name, "No card");
    EXPECT_EQ(fw::testing::Accessible(*dialog->m_pRelay[0]).description,
              "normally open contact connected; panel not live");
    EXPECT_EQ(fw::testing::Accessible(*frame).description, "No card, not live");
}

TEST_F(RelayPanelKeys, RolesSayWhatEachControlIs)
{
    world.instr.address = "GPIB-VXI0::72::INSTR";
    world.instr.slot = 5;
    Open();
    const auto lamp = fw::testing::Accessible(*dialog->m_pLamp);
    EXPECT_EQ(lamp.role, "StatusBar");
    EXPECT_FALSE(lamp.focusable);
    EXPECT_TRUE(lamp.actions.empty());
    EXPECT_EQ(lamp.labelledBy, std::vector<std::string>{"Active"});
    EXPECT_EQ(fw::testing::Accessible(*dialog->m_pRelay[0]).role, "CheckBox");
    const auto address = fw::testing::Accessible(*dialog->m_pAddress);
    EXPECT_TRUE(address.hasText);
    EXPECT_EQ(address.text, "Slot: 5 - GPIB-VXI0::72");
    EXPECT_EQ(fw::testing::Accessible(*dialog).role, "Pane");
    EXPECT_EQ(fw::testing::Accessible(*frame).description, "Card 1 in GPIB-VXI0::72, live");
    // The frames and logos are drawn for the look only.
    const std::vector<std::string> children = fw::testing::AccessibleChildren(*dialog);
    for (const char* decorative : {"Header", "Card", "Maker logo", "VXIplug&play logo", "Relays"})
        EXPECT_EQ(std::count(children.begin(), children.end(), decorative), 0) << decorative;
    // Finding these once shows that the list is filled, so the zero counts above mean something.
    EXPECT_EQ(std::count(children.begin(), children.end(), "Relay 100"), 1);
    EXPECT_EQ(std::count(children.begin(), children.end(), "Address"), 1);
}

// A bank set through the bar's value moves the panel as the keys do.
TEST_F(RelayPanelKeys, BarValueSetByAToolChangesTheBank)
{
    Open();
    ASSERT_TRUE(fw::testing::SetAccessibleCurrentValue(*dialog->BankScrollBar(), 5));
    EXPECT_EQ(world.panel.m_nBank, 5);
    EXPECT_EQ(dialog->BankScrollBar()->GetScrollPos(), 5);
    EXPECT_EQ(fw::testing::Accessible(*dialog->m_pRelay[0]).name, "Relay 140");
    EXPECT_EQ(fw::testing::Accessible(*dialog->BankScrollBar()).description, "relays 140 to 147");
    // A value out of range is accepted by the call and cut to the last bank, not refused.
    ASSERT_TRUE(fw::testing::SetAccessibleCurrentValue(*dialog->BankScrollBar(), 99));
    EXPECT_EQ(world.panel.m_nBank, 7);  // kept within the bar's range
}

}  // namespace
