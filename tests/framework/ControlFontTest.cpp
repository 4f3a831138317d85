// The control font is chosen by measuring: its average letter width and
// its height give the 6 x 13 base units the templates are laid out in.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include <unistd.h>

#include "framework/Button.h"
#include "framework/Canvas.h"
#include "framework/ControlFontChoice.h"
#include "framework/Dialog.h"
#include "framework/DialogUnits.h"
#include "framework/FrameWnd.h"
#include "framework/TestDriver.h"
#include "framework/WindowStyles.h"

namespace {

namespace t = fw::testing;

struct PickCase {
    const char* name;
    std::vector<fw::FontSizeMeasure> sizes;
    int pixels;  // the size picked
};

class BaseUnitPick : public testing::TestWithParam<PickCase> {};

TEST_P(BaseUnitPick, TakesTheSizeNearest6By13)
{
    const auto best = fw::ClosestToBaseUnits(GetParam().sizes);
    ASSERT_TRUE(best.has_value());
    EXPECT_EQ(best->pixels, GetParam().pixels);
}

// Letter widths: 286-337 round to 6 (the platform's (w / 26 + 1) / 2).
INSTANTIATE_TEST_SUITE_P(
    Measures, BaseUnitPick,
    testing::Values(PickCase{"OnlyOneMatches", {{9, 270, 12}, {10, 303, 13}, {11, 333, 14}}, 10},
                    PickCase{"TwoMatchNearerSixWins", {{10, 303, 13}, {11, 333, 13}}, 10},
                    PickCase{"WidthAboveSixWhenCloser", {{10, 290, 13}, {11, 318, 13}}, 11},
                    PickCase{"NoneMatchesClosestTaken", {{9, 250, 11}, {12, 360, 15}, {11, 340, 14}}, 11},
                    PickCase{"TieTakesTheSmaller", {{12, 312, 13}, {11, 312, 13}}, 11}),
    [](const auto& info) { return info.param.name; });

TEST(BaseUnitPick, NothingMeasuredNothingPicked)
{
    EXPECT_FALSE(fw::ClosestToBaseUnits({}).has_value());
}

// Fonts as their sizes measure: letter width and line height grow with the
// size, in steps, with plateaus and ties where hinting rounds.
struct FontModel {
    const char* name;
    double widthPerPixel;   // the 52 letters' width per pixel of size
    double heightPerPixel;  // one line per pixel of size
    int heightExtra;        // a line's rounding beyond that
};

fw::FontSizeMeasure Measured(const FontModel& f, int px)
{
    return {px, int(f.widthPerPixel * px + 0.5), int(f.heightPerPixel * px) + f.heightExtra};
}

class SearchedSizes : public testing::TestWithParam<FontModel> {};

// Measuring only the sizes that can still win picks what measuring every
// size picks, from any first guess.
TEST_P(SearchedSizes, PickWhatMeasuringEverySizePicks)
{
    const FontModel& font = GetParam();
    std::vector<fw::FontSizeMeasure> all;
    for (int px = 6; px <= 20; ++px)
        all.push_back(Measured(font, px));
    const auto expected = fw::ClosestToBaseUnits(all);
    ASSERT_TRUE(expected.has_value());
    for (int first = 4; first <= 22; ++first) {
        int measured = 0;
        const auto got = fw::ClosestToBaseUnitsMeasuring(6, 20, first, [&](int px) {
            ++measured;
            return Measured(font, px);
        });
        ASSERT_TRUE(got.has_value()) << "first " << first;
        EXPECT_EQ(got->pixels, expected->pixels) << "first " << first;
        EXPECT_LE(measured, 15) << "first " << first;
    }
}

INSTANTIATE_TEST_SUITE_P(Fonts, SearchedSizes,
                         testing::Values(FontModel{"liberation_like", 29.0, 1.15, 1},
                                         FontModel{"dejavu_like", 31.5, 1.17, 0},
                                         FontModel{"narrow_tall", 24.0, 1.4, 1}, FontModel{"wide_short", 36.0, 1.0, 0},
                                         FontModel{"height_plateaus", 29.0, 0.5, 7},
                                         FontModel{"width_never_reaches", 10.0, 1.15, 0}),
                         [](const testing::TestParamInfo<FontModel>& i) { return std::string(i.param.name); });

// Near the answer only its neighbours are measured.
TEST(SearchedSizes, MeasureOnlyTheNeighboursOfAGoodGuess)
{
    int measured = 0;
    const auto got = fw::ClosestToBaseUnitsMeasuring(6, 20, 11, [&](int px) {
        ++measured;
        return Measured(FontModel{"liberation_like", 29.0, 1.15, 1}, px);
    });
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->pixels, 11);
    EXPECT_EQ(measured, 3);
    EXPECT_FALSE(fw::ClosestToBaseUnitsMeasuring(7, 6, 6, [](int px) { return fw::FontSizeMeasure{px, 0, 0}; }));
}

TEST(BaseUnits, FollowThePlatformsRounding)
{
    EXPECT_EQ(fw::BaseUnitsOf(285, 13), (fw::BaseUnits{5, 13}));
    EXPECT_EQ(fw::BaseUnitsOf(286, 13), (fw::BaseUnits{6, 13}));
    EXPECT_EQ(fw::BaseUnitsOf(337, 13), (fw::BaseUnits{6, 13}));
    EXPECT_EQ(fw::BaseUnitsOf(338, 12), (fw::BaseUnits{7, 12}));
}

TEST(ControlFont, GivesTheBaseUnitsTheTemplatesAssume)
{
    t::EnsureApplication();
    const fw::ControlFontInfo font = fw::CurrentControlFont();
    EXPECT_EQ(font.units, (fw::BaseUnits{fw::kBaseUnitX, fw::kBaseUnitY})) << font.family << " " << font.pixels;
    EXPECT_EQ(font.family, "Liberation Sans");  // installed with the program
}

// Without the families asked for, the font system's own sans font is
// measured instead; a family that is there is taken by its name.
TEST(ControlFont, FallsBackCleanlyWhenTheFamilyIsMissing)
{
    t::EnsureApplication();
    const fw::ControlFontInfo named = fw::ChooseControlFont({"No Such Family 7316", "DejaVu Sans"});
    EXPECT_EQ(named.family, "DejaVu Sans");
    EXPECT_EQ(named.units, (fw::BaseUnits{fw::kBaseUnitX, fw::kBaseUnitY}));
    const fw::ControlFontInfo none = fw::ChooseControlFont({"No Such Family 7316"});
    EXPECT_FALSE(none.family.empty());
    EXPECT_NE(none.family, "No Such Family 7316");
    EXPECT_GE(none.pixels, 6);
    EXPECT_LE(std::abs(none.units.x - fw::kBaseUnitX) + std::abs(none.units.y - fw::kBaseUnitY), 2);
}

struct MemoCase {
    const char* name;
    std::string text;
    std::optional<int> pixels;
};

class RememberedChoice : public testing::TestWithParam<MemoCase> {};

TEST_P(RememberedChoice, IsTakenOnlyForItsOwnKey)
{
    EXPECT_EQ(fw::RememberedPixels(GetParam().text, "font|a.ttf|17", 6, 20), GetParam().pixels);
}

INSTANTIATE_TEST_SUITE_P(Table, RememberedChoice,
                         testing::Values(MemoCase{"written", fw::RememberedChoiceText("font|a.ttf|17", 11), 11},
                                         MemoCase{"other_key", fw::RememberedChoiceText("font|a.ttf|18", 11), {}},
                                         MemoCase{"key_prefix", "font|a.ttf|1\n11\n", {}},
                                         MemoCase{"cut_short", "font|a.ttf|17\n1", {}},
                                         MemoCase{"not_a_number", "font|a.ttf|17\nbig\n", {}},
                                         MemoCase{"out_of_range", "font|a.ttf|17\n200\n", {}},
                                         MemoCase{"empty", "", {}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The first start measures and remembers; a later one takes the size the
// memo names for the same font file unmeasured (shown here by a memo that
// names another size), and a memo of another file is measured anew.
TEST(ControlFont, RemembersItsChoiceForTheSameFontFile)
{
    t::EnsureApplication();
    const std::filesystem::path memo =
        std::filesystem::temp_directory_path() / ("control-font-memo-" + std::to_string(::getpid()));
    std::filesystem::remove(memo);
    const fw::ControlFontInfo measured = fw::ChooseControlFont({"DejaVu Sans"}, memo.string());
    std::ifstream in(memo);
    std::string key;
    ASSERT_TRUE(std::getline(in, key));
    EXPECT_NE(key.find("DejaVu"), std::string::npos) << key;
    in.close();

    std::ofstream(memo, std::ios::trunc) << fw::RememberedChoiceText(key, measured.pixels + 1);
    EXPECT_EQ(fw::ChooseControlFont({"DejaVu Sans"}, memo.string()).pixels, measured.pixels + 1);

    std::ofstream(memo, std::ios::trunc) << fw::RememberedChoiceText(key + "0", measured.pixels + 1);
    EXPECT_EQ(fw::ChooseControlFont({"DejaVu Sans"}, memo.string()).pixels, measured.pixels);
    std::ifstream again(memo);
    std::string rewritten;
    ASSERT_TRUE(std::getline(again, rewritten));
    EXPECT_EQ(rewritten, key);
    std::filesystem::remove(memo);
}

constexpr fw::ControlTemplate kOne[] = {{20, fw::ControlKind::OwnerDrawButton, 0, 0, 40, 40, "", 0}};
constexpr fw::DialogTemplate kDialog{803, fw::WS_CHILD | fw::WS_VISIBLE, 0, 0, 50, 50, "", "", 8, kOne};

class Frame final : public fw::CFrameWnd {
public:
    Frame() { Create("frame", fw::WS_VISIBLE | fw::WS_CAPTION, {0, 0, 200, 200}, nullptr); }
    bool OnCommand(unsigned) override { return false; }
};

// The worked example of the relay button: "Com  0" 34 x 13, "NC" 14 x 13,
// "NO" 15 x 13, measured on a control's canvas.
TEST(ControlFont, MeasuresTheDesignsExampleWithinTwoPixels)
{
    t::EnsureApplication();
    Frame frame;
    fw::CDialog dialog{kDialog};
    dialog.Create(frame);
    fw::CButton button;
    ASSERT_TRUE(button.SubclassDlgItem(20, dialog));
    const struct {
        const char* text;
        int cx;
    } expected[] = {{"Com  0", 34}, {"NC", 14}, {"NO", 15}};
    button.DrawNow([&](fw::Canvas& c) {
        for (const auto& e : expected) {
            const fw::Size s = c.GetTextExtent(e.text);
            EXPECT_NEAR(s.cx, e.cx, 2) << e.text;
            EXPECT_EQ(s.cy, 13) << e.text;
        }
    });
}

}  // namespace
