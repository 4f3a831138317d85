// Drawn controls from kept images: a click repaints only the relay
// clicked, an unchanged control is not rasterised again, and an image
// taken from those kept is the one drawing it anew would give.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>

#include "RelayPanelFixture.h"
#include "UiTestSupport.h"
#include "framework/Dialog.h"
#include "ui/CPan1Dlg.h"
#include "ui/CRelayButton.h"

namespace {

namespace t = fw::testing;

class PanelClicks : public RelayPanelFixture {
protected:
    void SetUp() override
    {
        RelayPanelFixture::SetUp();
        Open();
    }
};

// A repaint of one control never repaints its parent or its siblings.
TEST_F(PanelClicks, RepaintOnlyTheRelayClicked)
{
    CRelayButton& relay = *dialog->m_pRelay[2];
    t::PaintCounter dialogPaints(*dialog);
    t::PaintCounter framePaints(*dialog->m_pRelayFrame);
    t::PaintCounter headerPaints(*dialog->m_pHeader);
    t::PaintCounter neighbourPaints(*dialog->m_pRelay[3]);
    t::PaintCounter relayPaints(relay);
    for (int i = 0; i < 4; ++i)
        t::Click(relay, Centre(relay.m_rcCom));
    EXPECT_EQ(world.instr.calls.size(), 4u);
    EXPECT_GT(relayPaints.Count(), 0);
    EXPECT_EQ(dialogPaints.Count(), 0);
    EXPECT_EQ(framePaints.Count(), 0);
    EXPECT_EQ(headerPaints.Count(), 0);
    EXPECT_EQ(neighbourPaints.Count(), 0);
}

// The panel redrawn whole with nothing changed rasterises nothing anew,
// and still repaints every control.
TEST_F(PanelClicks, UnchangedPanelRedrawsFromKeptImages)
{
    dialog->RedrawNow();
    std::vector<int> before;
    for (const auto& relay : dialog->m_pRelay)
        before.push_back(t::Rasterisations(*relay));
    const int frameBefore = t::Rasterisations(*dialog->m_pRelayFrame);
    t::PaintCounter relayPaints(*dialog->m_pRelay[5]);
    dialog->RedrawNow();
    EXPECT_GT(relayPaints.Count(), 0);
    for (std::size_t i = 0; i < 8; ++i)
        EXPECT_EQ(t::Rasterisations(*dialog->m_pRelay[i]), before[i]) << i;
    EXPECT_EQ(t::Rasterisations(*dialog->m_pRelayFrame), frameBefore);
}

// One relay button of the panel's size.
constexpr fw::ControlTemplate kButtons[] = {
    {500, fw::ControlKind::OwnerDrawButton, 0, 0, 75, 24, "", fw::WS_TABSTOP},
    {501, fw::ControlKind::OwnerDrawButton, 0, 26, 75, 24, "", fw::WS_TABSTOP},
};
constexpr fw::DialogTemplate kButtonDialog{930, fw::WS_CHILD | fw::WS_VISIBLE, 0, 0, 80, 52, "", "", 8, kButtons};

struct ToggleCase {
    const char* name;
    const char* com;
    const char* nc;
    const char* no;
};

void PrintTo(const ToggleCase& c, std::ostream* os)
{
    *os << c.name;
}

class Toggles : public testing::TestWithParam<ToggleCase> {
protected:
    void SetUp() override
    {
        t::EnsureApplication();
        frame = std::make_unique<TestFrame>();
        dialog.Create(*frame);
        ASSERT_TRUE(clicked.SubclassDlgItem(500, dialog));
        ASSERT_TRUE(fresh.SubclassDlgItem(501, dialog));
        const auto& c = GetParam();
        clicked.SetLabels(Labels(c.com, c.nc, c.no));
        fresh.SetLabels(Labels(c.com, c.nc, c.no));
        t::ProcessEvents();
    }
    RelayWorld world;
    std::unique_ptr<TestFrame> frame;
    fw::CDialog dialog{kButtonDialog};
    CRelayButton clicked{0, world.context};
    CRelayButton fresh{0, world.context};
};

// Clicked over and over, a relay comes to one image per state (and focus):
// each click is then taken from the kept images, and shows exactly what
// one click on a newly drawn button shows.
TEST_P(Toggles, SettleOnOneImagePerStateThatIsTheFreshlyDrawnOne)
{
    clicked.RedrawNow();
    int settled = 0;
    for (int i = 0; i < 12; ++i) {
        // Each looked at right after its click, while it has the focus;
        // the focus then goes to the other, which redraws both marks.
        t::Click(clicked, Centre(clicked.m_rcCom));
        const auto a = t::ControlImage(clicked);
        fresh.SetRelayState(clicked.m_nRelayState == 0 ? 1 : 0);
        fresh.RedrawNow();
        t::Click(fresh, Centre(fresh.m_rcCom));
        ASSERT_EQ(fresh.m_nRelayState, clicked.m_nRelayState);
        ASSERT_EQ(a.pixels, t::ControlImage(fresh).pixels) << "click " << i;
        if (i == 3)
            settled = t::Rasterisations(clicked);
    }
    // Two states, with and without the focus: all kept by now.
    EXPECT_EQ(t::Rasterisations(clicked), settled);
}

// What a kept image shows is never taken for another look: new labels
// and a new state are drawn as a button made anew for them draws them.
TEST_P(Toggles, OtherLabelsOrStateAreNeverTakenFromAKeptImage)
{
    const auto drawnAnew = [&](const ChannelLabels& labels, int state) {
        fw::CDialog other{kButtonDialog};
        other.Create(*frame);
        CRelayButton button{0, world.context};
        button.SubclassDlgItem(501, other);
        button.SetLabels(labels);
        button.SetRelayState(state);
        button.RedrawNow();
        auto image = t::ControlImage(button);
        other.DestroyWindow();
        return image;
    };
    clicked.RedrawNow();
    clicked.RedrawNow();
    // The second has the first's labels exchanged: the same places, other texts.
    for (const auto& [labels, state] :
         {std::pair{Labels("Pump", "Off", "On"), 0}, std::pair{Labels("Pump", "On", "Off"), 0},
          std::pair{Labels("Pump", "On", "Off"), 1}, std::pair{Labels("Pump", "Off", "On"), 0}}) {
        clicked.SetLabels(labels);
        clicked.SetRelayState(state);
        clicked.RedrawNow();
        ASSERT_EQ(t::ControlImage(clicked).pixels, drawnAnew(labels, state).pixels) << labels.nc << " " << state;
    }
}

INSTANTIATE_TEST_SUITE_P(Labels, Toggles,
                         testing::Values(ToggleCase{"Defaults", "Com  9", "NC", "NO"},
                                         ToggleCase{"NoCommonLabel", "", "NC",
                                                    "NO"},  // the release erases an edge column
                                         ToggleCase{"SmallerFont", "WWWWWWW", "WWWWWWW", "WWWWWWW"}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
