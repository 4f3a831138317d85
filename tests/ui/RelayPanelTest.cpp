// The relay panel window offscreen: what it shows on opening, how the
// bank moves, what it ignores, and that it survives closing and reopening.
#include <gtest/gtest.h>

#include <functional>

#include "RelayPanelFixture.h"
#include "UiTestSupport.h"
#include "framework/ScrollBar.h"
#include "framework/WinApp.h"
#include "instr/CInstrSim.h"
#include "ui/CPan1Dlg.h"

namespace {

// Opens the panel offscreen and checks it against the model, the scroll bar, the buttons and
// grabbed pixels. SetUp gives the 64 channels a pattern that differs between neighbouring banks; a
// test then prepares the model or the card's answers before it opens the window, which starts from
// them. Scrolling is tested both by calling OnHScroll directly and by real mouse and key input on
// the bar, with ExpectBankShown as the final check that model, bar and buttons agree.
class RelayPanel : public RelayPanelFixture {
protected:
    void SetUp() override
    {
        RelayPanelFixture::SetUp();
        for (int n = 0; n < 64; ++n)
            world.panel.m_nState[std::size_t(n)] = n % 3 == 0 ? 1 : 0;
    }
    // The model and the bar move at once, the buttons when the scrolling ends or the panel is
    // refreshed. Called after a bare scroll code, this may still find the old bank on the buttons.
    void ExpectBankShown(int bank)
    {
        EXPECT_EQ(world.panel.m_nBank, bank);
        EXPECT_EQ(dialog->BankScrollBar()->GetScrollPos(), bank);
        for (std::size_t i = 0; i < 8; ++i) {
            // Bank 3, button 2 is channel 3 * 8 + 2 = 26, labelled Com  26, with state 0 as 26 % 3
            // is 2.
            const std::size_t n = std::size_t(bank) * 8 + i;
            EXPECT_EQ(dialog->m_pRelay[i]->m_nRelayState, world.panel.m_nState[n]) << "channel " << n;
            EXPECT_EQ(dialog->m_pRelay[i]->m_strCom, "Com  " + std::to_string(n));
        }
    }
};

TEST_F(RelayPanel, OpensOnTheModelsBankAndFitsTheFrame)
{
    world.panel.m_nBank = 3;
    Open();
    ExpectBankShown(3);
    EXPECT_EQ(dialog->GetClientRect(), (fw::Rect{0, 0, 265, 281}));
    const fw::Rect frameClient = frame->GetClientRect();  // the frame widget, menu bar included
    EXPECT_EQ(frameClient.Width(), 265);
    EXPECT_EQ(frameClient.Height() - frame->NonClientHeight(), 281);
    int lo = -1, hi = -1;
    dialog->BankScrollBar()->GetScrollRange(lo, hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 7);
}

TEST_F(RelayPanel, ControlsSitWhereTheTemplateSaysInPixels)
{
    Open();
    ASSERT_TRUE(dialog->m_pRelay[0]->IsWindow());
    // A relay button is 112 by 39 pixels. Relay 4 heads the right column at the same top as relay
    // 0, and relay 3 ends the left column 127 pixels lower.
    EXPECT_EQ(dialog->m_pRelay[0]->GetWindowRect(), (fw::Rect{16, 84, 128, 123}));
    EXPECT_EQ(dialog->m_pRelay[4]->GetWindowRect(), (fw::Rect{136, 84, 248, 123}));
    EXPECT_EQ(dialog->m_pRelay[3]->GetWindowRect(), (fw::Rect{16, 211, 128, 250}));
    EXPECT_EQ(dialog->m_pLamp->GetWindowRect(), (fw::Rect{214, 56, 238, 75}));
}

struct ScrollCase {
    const char* name;
    int bank;
    unsigned code;
    unsigned position;
    int bankAfter;
    // Refreshes caused by the code alone, counted before SB_ENDSCROLL, which brings a refresh of
    // its own.
    int refreshes;
};

class RelayPanelScroll : public RelayPanel, public testing::WithParamInterface<ScrollCase> {};

TEST_P(RelayPanelScroll, MovesTheBankWithinItsEnds)
{
    const auto& c = GetParam();
    world.panel.m_nBank = c.bank;
    Open();
    dialog->OnHScroll(c.code, c.position, dialog->BankScrollBar());
    EXPECT_EQ(world.panel.m_nBank, c.bankAfter);
    EXPECT_EQ(dialog->BankScrollBar()->GetScrollPos(), c.bankAfter);
    EXPECT_EQ(world.refreshes, c.refreshes);
    // The buttons take the new bank when the scrolling ends.
    dialog->OnHScroll(fw::SB_ENDSCROLL, 0, dialog->BankScrollBar());
    ExpectBankShown(c.bankAfter);
}

// Only SB_THUMBTRACK to a new bank refreshes at once; the other codes wait for the end. The thumb
// codes take position as the new bank, the line codes step by one, and a code outside those
// handled leaves bank 2 as it was.
INSTANTIATE_TEST_SUITE_P(Codes, RelayPanelScroll,
                         testing::Values(ScrollCase{"LineLeftAtFirstBank", 0, fw::SB_LINELEFT, 0, 0, 0},
                                         ScrollCase{"LineRightAtLastBank", 7, fw::SB_LINERIGHT, 0, 7, 0},
                                         ScrollCase{"LineLeft", 3, fw::SB_LINELEFT, 0, 2, 0},
                                         ScrollCase{"LineRight", 3, fw::SB_LINERIGHT, 0, 4, 0},
                                         ScrollCase{"PageLeftAtFirstBank", 0, fw::SB_PAGELEFT, 0, 0, 0},
                                         ScrollCase{"PageRightAtLastBank", 7, fw::SB_PAGERIGHT, 0, 7, 0},
                                         ScrollCase{"ThumbReleased", 1, fw::SB_THUMBPOSITION, 6, 6, 0},
                                         ScrollCase{"ThumbDragged", 1, fw::SB_THUMBTRACK, 5, 5, 1},
                                         ScrollCase{"ThumbDraggedToSameBank", 4, fw::SB_THUMBTRACK, 4, 4, 0},
                                         ScrollCase{"FarLeft", 5, fw::SB_LEFT, 0, 0, 0},
                                         ScrollCase{"FarRight", 2, fw::SB_RIGHT, 0, 7, 0},
                                         ScrollCase{"UnknownCode", 2, 9, 0, 2, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RelayPanel, DraggingToTheBankShownDoesNotRedraw)
{
    world.panel.m_nBank = 4;
    Open();
    // Makes a refresh really repaint the window, so that the paint counter can tell a redraw from
    // none.
    world.onRefresh = [this] { dialog->RedrawNow(); };
    fw::testing::PaintCounter paints(*dialog->m_pRelay[0]);
    dialog->OnHScroll(fw::SB_THUMBTRACK, 4, dialog->BankScrollBar());
    EXPECT_EQ(paints.Count(), 0);
    dialog->OnHScroll(fw::SB_THUMBTRACK, 6, dialog->BankScrollBar());
    EXPECT_GT(paints.Count(), 0);
    ExpectBankShown(6);
}

TEST_F(RelayPanel, ArrowClickOnTheBarChangesBankAndRedrawsWhenItEnds)
{
    world.panel.m_nBank = 2;
    Open();
    // x = 3 lies in the left arrow, which ends at 14 by the reckoning in the RelayPanelBar test.
    // One click gives both the step from bank 2 to 1 and the end of the scrolling, hence the
    // single refresh.
    fw::testing::Click(*dialog->BankScrollBar(), {3, 6});
    ExpectBankShown(1);
    EXPECT_EQ(world.refreshes, 1);
}

// The real bar under the mouse and the keys: every action moves the bank
// at once and the end of the scrolling redraws the bank once; dragging the
// thumb also redraws at each new bank. The bar is 232 x 13 pixels.
struct BarGestureCase {
    const char* name;
    int bank;
    std::function<void(fw::CScrollBar& bar, int thumbX)> gesture;
    int bankAfter;
    int refreshes;
};

class RelayPanelBar : public RelayPanel, public testing::WithParamInterface<BarGestureCase> {};

TEST_P(RelayPanelBar, MovesTheBankAndRedrawsWhenTheScrollingEnds)
{
    const auto& c = GetParam();
    world.panel.m_nBank = c.bank;
    Open();
    fw::CScrollBar& bar = *dialog->BankScrollBar();
    // The middle of the thumb: eight positions share the track between the
    // two arrows, and the thumb is an eighth of it.
    const int trackLeft = 14;
    const int trackRight = fw::testing::Grab(bar).width - 14;
    // The bar of 232 pixels gives a track from 14 to 218, so the thumb is 204 / 8 = 25 long. It
    // can travel 179 pixels over seven steps: at bank 2 it starts at 14 + 179 * 2 / 7 = 65 and its
    // middle is 65 + 12 = 77.
    const int thumbLen = (trackRight - trackLeft) / 8;
    const int thumbX = trackLeft + (trackRight - trackLeft - thumbLen) * c.bank / 7 + thumbLen / 2;
    c.gesture(bar, thumbX);
    fw::testing::ProcessEvents();
    EXPECT_EQ(world.refreshes, c.refreshes);
    ExpectBankShown(c.bankAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Gestures, RelayPanelBar,
    testing::Values(BarGestureCase{"RightArrow", 2,
                                   [](fw::CScrollBar& b, int) {
                                       fw::testing::Click(b, {228, 6});
                                   },
                                   3, 1},
                    BarGestureCase{"RightArrowAtLastBank", 7,
                                   [](fw::CScrollBar& b, int) {
                                       fw::testing::Click(b, {228, 6});
                                   },
                                   7, 1},
                    BarGestureCase{"TroughRightOfThumb", 2,
                                   [](fw::CScrollBar& b, int) {
                                       // At bank 2 the thumb covers 65 to 90, so 200 is well into
                                       // the trough; the click moves one bank towards it and does
                                       // not jump there.
                                       fw::testing::Click(b, {200, 6});
                                   },
                                   3, 1},
                    BarGestureCase{"TroughLeftOfThumb", 5,
                                   [](fw::CScrollBar& b, int) {
                                       fw::testing::Click(b, {20, 6});
                                   },
                                   4, 1},
                    BarGestureCase{"ThumbDraggedToTheEnd", 2,
                                   [](fw::CScrollBar& b, int x) {
                                       fw::testing::MousePress(b, {x, 6});
                                       // A single move past the end of the track goes from bank 2
                                       // straight to 7. It counts as one new bank, so one refresh,
                                       // and the release adds the second.
                                       fw::testing::MouseMove(b, {231, 6});
                                       fw::testing::MouseRelease(b, {231, 6});
                                   },
                                   7, 2},
                    BarGestureCase{"EndKey", 2,
                                   [](fw::CScrollBar& b, int) { fw::testing::PressKey(b, fw::testing::Key::End); }, 7,
                                   1},
                    BarGestureCase{"HomeKey", 6,
                                   [](fw::CScrollBar& b, int) { fw::testing::PressKey(b, fw::testing::Key::Home); }, 0,
                                   1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RelayPanel, EnterAndEscapeDoNothing)
{
    Open();
    // Dialogs commonly close on these keys. They are sent to the dialog itself and to a relay
    // button, as a press can arrive by either.
    fw::testing::PressKey(*dialog, fw::testing::Key::Escape);
    fw::testing::PressKey(*dialog, fw::testing::Key::Enter);
    fw::testing::PressKey(*dialog->m_pRelay[2], fw::testing::Key::Escape);
    fw::testing::PressKey(*dialog->m_pRelay[2], fw::testing::Key::Enter);
    fw::testing::ProcessEvents();
    ASSERT_TRUE(dialog->IsWindow());
    EXPECT_EQ(fw::testing::Grab(*dialog).width, 265);
    EXPECT_TRUE(world.instr.calls.empty());
}

TEST_F(RelayPanel, ReopenedPanelShowsTheBankItWasLeftAt)
{
    Open();
    // The bank is kept in world.panel and not in the window, so it outlives the dialog.
    dialog->OnHScroll(fw::SB_THUMBPOSITION, 5, dialog->BankScrollBar());
    dialog->DestroyWindow();  // the dialog and its controls are deleted
    // TearDown looks through this pointer, so it may not keep the address of the deleted dialog.
    dialog = nullptr;
    Open();
    ExpectBankShown(5);
}

TEST_F(RelayPanel, UpdateRelayStatesTakesOnlyTheBankShownAndSkipsNegatives)
{
    world.panel.m_nBank = 1;
    Open();
    RelayStates values;
    values.fill(-1);
    // Bank 1 shows channels 8 to 15. SetUp left channel 8 at 0 and 9 at 1, so both values here are
    // changes that buttons 0 and 1 must show. values[0] belongs to bank 0.
    values[8] = 1;
    values[9] = 0;
    values[0] = 1;
    // Button 2 is channel 10, whose value stays -1 and so must not reach the button.
    const int before = dialog->m_pRelay[2]->m_nRelayState;
    dialog->UpdateRelayStates(values);
    EXPECT_EQ(dialog->m_pRelay[0]->m_nRelayState, 1);
    EXPECT_EQ(dialog->m_pRelay[1]->m_nRelayState, 0);
    EXPECT_EQ(dialog->m_pRelay[2]->m_nRelayState, before);
}

TEST_F(RelayPanel, NonLivePanelShowsAddrUnknownAndADarkGreyLamp)
{
    CInstrSim sim;
    SwitchService switching{sim, world.ui, world.panel};
    // Built by hand with the simulated card, since Open would use world.context. The context holds
    // a pointer to switching, a local of this test.
    PanelContext context{sim, world.panels, world.ui, {}, fw::GetPanelColor(fw::kDarkGrey), &switching};
    dialog = new CPan1Dlg(*frame, world.panel, context);
    fw::testing::ProcessEvents();
    EXPECT_EQ(dialog->m_pAddress->m_strText, "Addr Unknown");
    EXPECT_EQ(dialog->m_pLamp->m_crLamp, fw::RGB(64, 64, 64));
    const auto lamp = fw::testing::Grab(*dialog->m_pLamp);
    EXPECT_EQ(lamp.Pixel(lamp.width / 2, lamp.height / 2), fw::RGB(64, 64, 64));
    EXPECT_EQ(lamp.Pixel(0, 0), fw::RGB(192, 192, 192));
    const auto panel = fw::testing::Grab(*dialog);
    EXPECT_EQ(panel.Pixel(1, 1), fw::RGB(64, 64, 64));  // the ground between the frames
    // The window must go while sim and switching still exist; TearDown runs after these locals are
    // destroyed.
    dialog->DestroyWindow();
    dialog = nullptr;
}

TEST_F(RelayPanel, LivePanelShowsSlotAndResourceAndAGreenLamp)
{
    // The address field is filled while the panel opens, so the card's answers are set first. The
    // ending ::INSTR does not appear in the text.
    world.instr.address = "GPIB-VXI0::72::INSTR";
    world.instr.slot = 5;
    world.instr.logicalAddress = 72;
    Open();
    EXPECT_EQ(dialog->m_pAddress->m_strText, "Slot: 5 - GPIB-VXI0::72");
    const auto lamp = fw::testing::Grab(*dialog->m_pLamp);
    EXPECT_EQ(lamp.Pixel(lamp.width / 2, lamp.height / 2), fw::RGB(0, 255, 0));
    const auto header = fw::testing::Grab(*dialog->m_pHeader);
    EXPECT_EQ(header.Pixel(header.width - 4, header.height - 2), fw::RGB(0, 128, 128));
    // A raised edge has the highlight on its left, a sunken one the shadow, so one left-edge pixel
    // tells them apart.
    EXPECT_EQ(header.Pixel(0, 10), fw::GetPanelColor(fw::kButtonHighlight));  // raised
    const auto frameEdge = fw::testing::Grab(*dialog->m_pAddressFrame);
    EXPECT_EQ(frameEdge.Pixel(0, 10), fw::GetPanelColor(fw::kButtonShadow));  // sunken
    fw::testing::Grab(*frame).SavePng(std::string(CVS_UI_TEST_OUTPUT_DIR) + "/relay-panel.png");
}

// A read-back reaches the buttons of the bank shown with their looks: a
// relay the card contradicts is framed red with its arm where the card has
// it; one whose state could not be read connects no contact.
TEST_F(RelayPanel, ReadBackMarksTheButtonsOfTheBankShown)
{
    world.panel.m_nState = {};
    world.instr.address = "GPIB-VXI0::72::INSTR";
    world.instr.slot = 5;
    Open();
    world.panel.RecordCommanded(2, 1);  // commanded closed, card stays open
    world.panel.RecordCommanded(4, 1);  // commanded closed and closed
    RelayStates card{};
    card[4] = 1;
    card[12] = 1;  // another bank: no button of this one
    // Channel 2 was commanded 1 but is reported 0, a mismatch, and its button shows the card's 0;
    // channel 4 agrees at 1.
    world.panel.SetReportedStates(card);
    dialog->RedrawNow();
    const auto& relay = dialog->m_pRelay;
    EXPECT_EQ(relay[2]->m_look, RelayLook::Mismatch);
    EXPECT_EQ(relay[2]->m_nRelayState, 0);
    EXPECT_EQ(relay[2]->GetToolTipText(), "Commanded closed, card reports open");
    EXPECT_EQ(relay[4]->m_look, RelayLook::Normal);
    EXPECT_EQ(relay[4]->m_nRelayState, 1);
    EXPECT_EQ(relay[4]->GetToolTipText(), "");
    const auto marked = fw::testing::Grab(*relay[2]);
    EXPECT_EQ(marked.Pixel(0, 20), fw::RGB(255, 0, 0));
    EXPECT_EQ(marked.Pixel(56, 1), fw::RGB(255, 0, 0));
    EXPECT_EQ(fw::testing::Grab(*relay[4]).Pixel(0, 20), fw::GetPanelColor(fw::kButtonShadow));
    fw::testing::Grab(*frame).SavePng(std::string(CVS_UI_TEST_OUTPUT_DIR) + "/relay-mismatch.png");

    world.panel.RecordCommanded(2, 0);  // a command that agrees with the card clears the mark
    world.panel.MarkUnread(5);
    dialog->ShowBank();
    dialog->RedrawNow();
    EXPECT_EQ(relay[2]->m_look, RelayLook::Normal);
    EXPECT_EQ(fw::testing::Grab(*relay[2]).Pixel(0, 20), fw::GetPanelColor(fw::kButtonShadow));
    EXPECT_EQ(relay[5]->m_look, RelayLook::Unknown);
    EXPECT_EQ(relay[5]->GetToolTipText(), "State unknown: the card could not be read");
    const auto unknown = fw::testing::Grab(*relay[5]);
    const fw::Rect nc = relay[5]->m_rcNc, no = relay[5]->m_rcNo;
    // The middles of both contact boxes have the same blue, so neither contact is drawn as
    // connected.
    EXPECT_EQ(unknown.Pixel((nc.left + nc.right) / 2, (nc.top + nc.bottom) / 2), fw::RGB(0, 0, 255));
    EXPECT_EQ(unknown.Pixel((no.left + no.right) / 2, (no.top + no.bottom) / 2), fw::RGB(0, 0, 255));
    fw::testing::Grab(*frame).SavePng(std::string(CVS_UI_TEST_OUTPUT_DIR) + "/relay-unknown.png");
}

TEST_F(RelayPanel, FailingAddressCallIsReportedAndLeavesTheFieldEmpty)
{
    // Must be set before Open, during which the address is asked for. The failure gives one
    // message, an empty field rather than Addr Unknown, and a window that still opens.
    world.instr.failAddress = true;
    Open();
    ASSERT_TRUE(dialog->IsWindow());
    EXPECT_EQ(dialog->m_pAddress->m_strText, "");
    EXPECT_EQ(world.ui.messages, std::vector<std::string>{"Time Out !"});
}

}  // namespace
