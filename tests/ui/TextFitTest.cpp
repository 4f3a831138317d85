// Texts that fit: relay labels drawn in the real control font never cover
// a contact and are drawn whole, the card's address reads whole however
// long, every template caption fits its control, and the header shows no
// ground below the maker's logo.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ostream>

#include "RelayPanelFixture.h"
#include "UiTestSupport.h"
#include "framework/ControlFontChoice.h"
#include "framework/Dialog.h"
#include "framework/DialogUnits.h"
#include "framework/WinApp.h"
#include "res/AboutBoxTemplate.h"
#include "res/RelayPanelTemplate.h"
#include "res/SelectInstrTemplate.h"
#include "res/StatusPanelTemplate.h"
#include "ui/CPan1Dlg.h"
#include "ui/CRelayButton.h"
#include "ui/RelayLabelFit.h"
#include "ui/TextSizeFit.h"

namespace {

namespace t = fw::testing;

constexpr fw::COLORREF kFace = fw::RGB(192, 192, 192);
constexpr fw::COLORREF kBlack = fw::RGB(0, 0, 0);
constexpr fw::COLORREF kTeal = fw::RGB(0, 128, 128);

// One relay button of the panel's size, 75 x 24 dialog units.
constexpr fw::ControlTemplate kButtonOnly[] = {
    {500, fw::ControlKind::OwnerDrawButton, 0, 0, 75, 24, "", fw::WS_TABSTOP},
};
constexpr fw::DialogTemplate kButtonDialog{910, fw::WS_CHILD | fw::WS_VISIBLE, 0, 0, 80, 30, "", "", 8, kButtonOnly};

struct LabelCase {
    const char* name;
    const char* com;
    const char* nc;
    const char* no;
    enum Size { ControlSize, Smaller, Either } size;
    // Too wide even at the panel's smallest size: drawn shortened with "…",
    // told whole in the tooltip.
    bool shortened = false;
};

void PrintTo(const LabelCase& c, std::ostream* os)
{
    *os << c.name;
}

const LabelCase kLabelCases[] = {
    {"Heater", "Heater1", "Standby", "Running", LabelCase::Either},
    {"Valve", "Valve12", "Closed", "Opened", LabelCase::Either},
    {"MainPower", "MAINPWR", "DISABLE", "ENABLED", LabelCase::Either},
    {"SevenW", "WWWWWWW", "WWWWWWW", "WWWWWWW", LabelCase::Smaller, true},
    {"SevenI", "iiiiiii", "iiiiiii", "iiiiiii", LabelCase::ControlSize},
    {"Defaults", "Com  63", "NC", "NO", LabelCase::ControlSize},
    {"Empty", "", "", "", LabelCase::ControlSize},
    {"EmptyCommonWideRight", "", "WWWWWWW", "MWMWMWM", LabelCase::Either},
    {"WideCommonOnly", "WWWWWWW", "", "", LabelCase::Either},
    {"Mixed", "Pump 3", "W", "ENABLED", LabelCase::Either},
    {"LettersAndDigits", "ABCDEFG", "1234567", "", LabelCase::Either},
    {"LettersAndDigitsRight", "", "ABCDEFG", "1234567", LabelCase::Either},
    {"LettersCommonDigitsOpen", "ABCDEFG", "", "1234567", LabelCase::Either},
};

class RelayLabels : public testing::TestWithParam<LabelCase> {
protected:
    void SetUp() override
    {
        t::EnsureApplication();
        frame = std::make_unique<TestFrame>();
        dialog.Create(*frame);
        ASSERT_TRUE(button.SubclassDlgItem(500, dialog));
        t::ProcessEvents();
    }
    RelayWorld world;
    std::unique_ptr<TestFrame> frame;
    fw::CDialog dialog{kButtonDialog};
    CRelayButton button{0, world.context};
};

// Each label is drawn by the real drawing in the real font: its rectangle
// meets no contact, no two contacts meet, it lies inside the button, and
// its pixels are those of the text drawn alone in the same font (nothing
// covers or clips it).
TEST_P(RelayLabels, NeverCoverAContactAndAreDrawnWhole)
{
    const LabelCase& c = GetParam();
    for (int state : {0, 1}) {
        SCOPED_TRACE(state);
        button.SetLabels(Labels(c.com, c.nc, c.no));
        button.SetRelayState(state);
        const std::vector<t::DrawnText> texts = t::PaintNotingTexts(button);
        const auto shot = t::ControlImage(button);
        ASSERT_EQ(shot.width, 112);
        ASSERT_EQ(shot.height, 39);

        std::vector<std::string> drawn;
        for (const auto& text : texts)
            drawn.push_back(text.text);
        std::vector<std::string> expected;
        for (const char* label : {c.com, c.nc, c.no})
            if (*label)
                expected.push_back(label);
        if (c.shortened) {
            const std::string ellipsis = "\u2026";
            ASSERT_EQ(drawn.size(), expected.size());
            for (std::size_t i = 0; i < drawn.size(); ++i) {
                ASSERT_GT(drawn[i].size(), ellipsis.size()) << drawn[i];
                const std::string kept = drawn[i].substr(0, drawn[i].size() - ellipsis.size());
                EXPECT_EQ(drawn[i].substr(kept.size()), ellipsis) << drawn[i];
                EXPECT_EQ(expected[i].rfind(kept, 0), 0u) << drawn[i] << " is no shortened " << expected[i];
            }
            EXPECT_EQ(button.GetToolTipText(), std::string(c.com) + ", NC " + c.nc + ", NO " + c.no);
        } else {
            EXPECT_EQ(drawn, expected);
        }

        const fw::Rect contacts[] = {button.m_rcCom, button.m_rcNc, button.m_rcNo};
        EXPECT_FALSE(RectsMeet(button.m_rcCom, button.m_rcNc));
        EXPECT_FALSE(RectsMeet(button.m_rcCom, button.m_rcNo));
        EXPECT_FALSE(RectsMeet(button.m_rcNc, button.m_rcNo));
        const fw::Rect client = button.GetClientRect();
        const int controlPixels = fw::CurrentControlFont().pixels;
        for (const auto& text : texts) {
            SCOPED_TRACE(text.text);
            for (const auto& contact : contacts)
                EXPECT_FALSE(RectsMeet(text.rect, contact));
            EXPECT_GE(text.rect.left, client.left);
            EXPECT_GE(text.rect.top, client.top);
            EXPECT_LE(text.rect.right, client.right);
            EXPECT_LE(text.rect.bottom, client.bottom);
            EXPECT_GE(text.pixels, kSmallestLabelPixels);
            if (c.size == LabelCase::ControlSize) {
                EXPECT_EQ(text.pixels, controlPixels);
            } else if (c.size == LabelCase::Smaller) {
                EXPECT_LT(text.pixels, controlPixels);
            }
        }

        // The same texts alone on the face, in the font each was drawn in.
        button.DrawNow([&](fw::Canvas& canvas) {
            canvas.FillRect(client, kFace);
            for (const auto& text : texts) {
                const fw::FontSpec font{"", 0, text.pixels};
                canvas.SelectFont(&font);
                canvas.DrawText({text.rect.left, text.rect.top}, text.text, kBlack, client);
            }
        });
        const auto alone = t::ControlImage(button);
        for (const auto& text : texts) {
            int ink = 0;
            for (int y = text.rect.top; y < text.rect.bottom; ++y)
                for (int x = text.rect.left; x < text.rect.right; ++x) {
                    ASSERT_EQ(shot.Pixel(x, y), alone.Pixel(x, y)) << text.text << " at " << x << "," << y;
                    ink += alone.Pixel(x, y) != kFace;
                }
            EXPECT_GT(ink, 0) << text.text;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Triples, RelayLabels, testing::ValuesIn(kLabelCases),
                         [](const auto& info) { return info.param.name; });

// The size rule on its own: the control size when it fits, the largest
// smaller one that does, never below the smallest.
// Labels measured as 6 px a character at any size: the panel takes the
// largest size at which every channel fits, and what never fits is cut
// from its widest label with "…".
TEST(PanelLabelRule, OneSizeForEveryChannelThenShortened)
{
    const std::string labels[][3] = {{"Com", "NC", "NO"}, {"Valve12", "Closed", "Opened"}};
    const auto measureAt = [&](int ch, int px) {
        const auto e = [px](const std::string& s) { return fw::Size{int(s.size()) * px * 6 / 10, px}; };
        return RelayLabelExtents{e(labels[ch][0]), e(labels[ch][1]), e(labels[ch][2])};
    };
    const int both = PanelLabelPixels(112, 39, 12, 2, measureAt);
    EXPECT_LE(both, PanelLabelPixels(112, 39, 12, 1, measureAt));
    EXPECT_TRUE(DiagramIsWhole(112, 39, measureAt(1, both)));
    if (both < 12) {
        EXPECT_FALSE(DiagramIsWhole(112, 39, measureAt(1, both + 1)));
    }
    const auto wide = [](const std::string& s) { return fw::Size{int(s.size()) * 9, 12}; };
    const ShownLabels cut = ShortenToFit(112, 39, "WWWWWWW", "WWWWWWW", "WWWWWWW", wide);
    EXPECT_TRUE(cut.shortened);
    EXPECT_TRUE(DiagramIsWhole(112, 39, cut.extents));
    EXPECT_NE(cut.com.find("\u2026"), std::string::npos);
    const ShownLabels kept = ShortenToFit(112, 39, "Com", "NC", "NO", wide);
    EXPECT_FALSE(kept.shortened);
    EXPECT_EQ(kept.com, "Com");
}

TEST(RelayLabelFitRule, TakesTheLargestSizeThatKeepsTheDiagramWhole)
{
    // Labels that grow with the size: 60 pixels wide at 10, too wide.
    const auto measure = [](int px) {
        const fw::Size s{px * 6, px + 3};
        return RelayLabelExtents{s, s, s};
    };
    const RelayLabelFit fit = FitRelayLabels(112, 39, 10, measure);
    EXPECT_EQ(fit.extents, measure(fit.pixels));
    EXPECT_TRUE(DiagramIsWhole(112, 39, fit.extents));
    ASSERT_LT(fit.pixels, 10);
    EXPECT_FALSE(DiagramIsWhole(112, 39, measure(fit.pixels + 1)));

    const auto tiny = [](int) { return RelayLabelExtents{{10, 13}, {10, 13}, {10, 13}}; };
    EXPECT_EQ(FitRelayLabels(112, 39, 10, tiny).pixels, 10);

    const auto huge = [](int) { return RelayLabelExtents{{90, 13}, {90, 13}, {90, 13}}; };
    EXPECT_EQ(FitRelayLabels(112, 39, 10, huge).pixels, kSmallestLabelPixels);
}

// The address field of the real relay panel, drawn in the real font: a
// text that fits draws exactly as a field that never shrinks draws it; a
// longer one is drawn whole in the largest smaller size that allows it and
// is told in full by the tooltip; only past what the smallest size holds is
// it cut.
struct AddressCase {
    const char* name;
    const char* resource;
    std::int32_t logicalAddress;
    const char* shown;
    enum Size { ControlSize, SmallerWhole, SmallestCut } size;
};

void PrintTo(const AddressCase& c, std::ostream* os)
{
    *os << c.name;
}

const std::string kVeryLongResource = "TCPIP0::" + std::string(120, 'w') + "::gpib0,9::INSTR";
const std::string kVeryLongShown = "Card 1 in TCPIP0::" + std::string(120, 'w') + "::gpib0,9";

const AddressCase kAddressCases[] = {
    {"Gpib", "GPIB0::9::INSTR", 10009, "Card 1 in GPIB0::9", AddressCase::ControlSize},
    {"Slot", "GPIB-VXI0::72::INSTR", 72, "GPIB-VXI0::72", AddressCase::ControlSize},
    {"LanGateway", "TCPIP0::10.231.42.1::gpib0,9::INSTR", 10009, "Card 1 in TCPIP0::10.231.42.1::gpib0,9",
     AddressCase::SmallerWhole},
    {"Extreme", kVeryLongResource.c_str(), 10009, kVeryLongShown.c_str(), AddressCase::SmallestCut},
};

class AddressField : public testing::TestWithParam<AddressCase> {
protected:
    void SetUp() override
    {
        t::EnsureApplication();
        frame = std::make_unique<TestFrame>();
        world.instr.address = GetParam().resource;
        world.instr.logicalAddress = GetParam().logicalAddress;
        dialog = new CPan1Dlg(*frame, world.panel, world.context);  // deletes itself with its window
        world.panel.m_pWnd = dialog;
        t::ProcessEvents();
    }
    void TearDown() override
    {
        if (dialog && dialog->IsWindow())
            dialog->DestroyWindow();
    }
    RelayWorld world;
    std::unique_ptr<TestFrame> frame;
    CPan1Dlg* dialog = nullptr;
};

TEST_P(AddressField, ShowsTheWholeAddress)
{
    const AddressCase& c = GetParam();
    CTextDisplay& field = *dialog->m_pAddress;
    ASSERT_EQ(field.m_strText, c.shown);
    const std::vector<t::DrawnText> texts = t::PaintNotingTexts(field);
    ASSERT_EQ(texts.size(), 1u);
    const t::DrawnText& text = texts.front();
    EXPECT_EQ(text.text, c.shown);
    const fw::Rect face = field.GetClientRect().Deflated(1);
    EXPECT_EQ(text.clip, face);
    const bool whole = text.rect.left >= face.left && text.rect.right <= face.right;
    const int controlPixels = fw::CurrentControlFont().pixels;
    ASSERT_GT(controlPixels, kSmallestTextPixels);

    switch (c.size) {
    case AddressCase::ControlSize: {
        EXPECT_EQ(text.pixels, controlPixels);
        EXPECT_TRUE(whole);
        EXPECT_EQ(field.GetToolTipText(), "");
        // Pixel for pixel what the field drew before it learnt to shrink.
        const auto shrinking = t::ControlImage(field);
        field.m_bShrinkToFit = false;
        t::PaintNotingTexts(field);
        const auto plain = t::ControlImage(field);
        ASSERT_EQ(shrinking.pixels.size(), plain.pixels.size());
        EXPECT_TRUE(shrinking.pixels == plain.pixels);
        break;
    }
    case AddressCase::SmallerWhole: {
        EXPECT_LT(text.pixels, controlPixels);
        EXPECT_GE(text.pixels, kSmallestTextPixels);
        EXPECT_TRUE(whole) << text.rect.left << "-" << text.rect.right << " in " << face.left << "-" << face.right;
        EXPECT_EQ(field.GetToolTipText(), c.shown);
        // The largest such size: one pixel more and it would be cut.
        field.DrawNow([&](fw::Canvas& canvas) {
            const fw::FontSpec larger{"", 0, text.pixels + 1};
            canvas.SelectFont(text.pixels + 1 == controlPixels ? nullptr : &larger);
            EXPECT_FALSE(LineFitsAcross(face, canvas.GetTextExtent(c.shown)));
        });
        break;
    }
    case AddressCase::SmallestCut:
        EXPECT_EQ(text.pixels, kSmallestTextPixels);
        EXPECT_FALSE(whole);
        EXPECT_EQ(field.GetToolTipText(), c.shown);
        break;
    }
    EXPECT_EQ(t::Accessible(field).value, c.shown);
}

INSTANTIATE_TEST_SUITE_P(Addresses, AddressField, testing::ValuesIn(kAddressCases),
                         [](const auto& info) { return info.param.name; });

// Every text a template shows in a plain control, in the control font, fits
// the room the control gives it: one line across its width, or, for a
// static text that wraps, all its lines within the control.
struct TemplateCase {
    const char* name;
    const fw::DialogTemplate& (*get)();
    std::vector<std::string> mustHave;
};

void PrintTo(const TemplateCase& c, std::ostream* os)
{
    *os << c.name;
}

class TemplateCaptions : public testing::TestWithParam<TemplateCase> {};

TEST_P(TemplateCaptions, FitTheirControls)
{
    t::EnsureApplication();
    TestFrame frame;
    fw::CDialog dialog{GetParam().get()};
    ASSERT_TRUE(dialog.Create(frame));
    t::ProcessEvents();
    const std::vector<t::Caption> captions = t::Captions(dialog);
    std::vector<std::string> seen;
    for (const auto& c : captions) {
        seen.push_back(c.text);
        EXPECT_LE(c.needed.cx, c.room.cx) << "'" << c.text << "' needs " << c.needed.cx << " of " << c.room.cx;
        if (c.wraps) {
            EXPECT_LE(c.needed.cy, c.room.cy) << "'" << c.text << "' needs " << c.needed.cy << " of " << c.room.cy;
        }
    }
    for (const auto& text : GetParam().mustHave)
        EXPECT_NE(std::find(seen.begin(), seen.end(), text), seen.end()) << text;
    dialog.DestroyWindow();
}

INSTANTIATE_TEST_SUITE_P(
    Templates, TemplateCaptions,
    testing::Values(TemplateCase{"About100",
                                 res::AboutBoxTemplate,
                                 {"OK", "cvr7316 soft front panel",
                                  "VXI Plug & Play Driver revision required: A.02.02 or greater"}},
                    TemplateCase{"StatusPanel106",
                                 res::StatusPanelTemplate,
                                 {"Error", "Read Error Queue", "Number", "Message", "Status Byte", "OPC?"}},
                    TemplateCase{"SelectInstrument107", res::SelectInstrTemplate, {"OK", "Cancel"}},
                    TemplateCase{"RelayPanel103", res::RelayPanelTemplate, {"Active"}}),
    [](const auto& info) { return info.param.name; });

// The relay panel with labels as long as the label file allows.
class RelayPanelLabels : public RelayPanelFixture {
protected:
    void SetUp() override
    {
        RelayPanelFixture::SetUp();
        world.panel.m_labels[0] = Labels("Heater1", "Standby", "Running");
        world.panel.m_labels[1] = Labels("Valve12", "Closed", "Opened");
        world.panel.m_labels[2] = Labels("MAINPWR", "DISABLE", "ENABLED");
        world.panel.m_labels[4] = Labels("WWWWWWW", "WWWWWWW", "WWWWWWW");
        world.panel.m_nState[1] = 1;
        world.panel.m_nState[5] = 1;
        world.instr.address = "GPIB-VXI0::72::INSTR";
        world.instr.slot = 5;
        world.instr.logicalAddress = 72;
        Open();
    }
};

// The logo control is taller than its bitmap: the rows below it are the
// header's teal, not the dialog's grey.
TEST_F(RelayPanelLabels, HeaderShowsTealBelowTheMakersLogo)
{
    const auto shot = t::Grab(*dialog);
    const fw::Rect logo = fw::DluToPixels(12, 5, 62, 17);
    ASSERT_GT(logo.Height(), 24);
    for (int y = logo.top + 24; y < logo.bottom; ++y)
        for (int x = logo.left; x < logo.right; ++x)
            ASSERT_EQ(shot.Pixel(x, y), kTeal) << x << "," << y;
    // And the band right of the logo up to the plug-and-play logo.
    const fw::Rect pnp = fw::DluToPixels(117, 2, 50, 24);
    for (int x = logo.right; x < pnp.left; ++x)
        EXPECT_EQ(shot.Pixel(x, logo.top + 12), kTeal) << x;
}

TEST_F(RelayPanelLabels, EveryButtonKeepsItsDiagramWhole)
{
    std::vector<int> sizes;
    for (const auto& relay : dialog->m_pRelay) {
        const std::vector<t::DrawnText> texts = t::PaintNotingTexts(*relay);
        EXPECT_EQ(texts.size(), 3u);
        for (const auto& text : texts) {
            sizes.push_back(text.pixels);
            for (const auto& contact : {relay->m_rcCom, relay->m_rcNc, relay->m_rcNo})
                EXPECT_FALSE(RectsMeet(text.rect, contact)) << text.text;
        }
        EXPECT_FALSE(RectsMeet(relay->m_rcCom, relay->m_rcNc));
        EXPECT_FALSE(RectsMeet(relay->m_rcCom, relay->m_rcNo));
    }
    // One size for the whole panel, never below 8 px.
    ASSERT_FALSE(sizes.empty());
    EXPECT_EQ(std::count(sizes.begin(), sizes.end(), sizes.front()), std::ptrdiff_t(sizes.size()));
    EXPECT_GE(sizes.front(), kSmallestPanelLabelPixels);
    EXPECT_TRUE(t::Grab(*frame).SavePng(std::string(CVS_UI_TEST_OUTPUT_DIR) + "/relay-panel-labels.png"));
}

}  // namespace
