// The Select Instrument dialog offscreen, run modally: the entries in the
// caller's order with the first selected, what OK, Enter, Cancel, Escape
// and the close box return, and where template 107 puts its controls.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <QWidget>

#include "StatusTestSupport.h"
#include "framework/ComboBox.h"
#include "framework/UserInterface.h"
#include "res/SelectInstrTemplate.h"
#include "ui/CSelectInstrDlg.h"

namespace {

fw::CComboBox& List(CSelectInstrDlg& dialog)
{
    return *dynamic_cast<fw::CComboBox*>(dialog.GetDlgItem(res::IDC_INSTR_LIST));
}

void ClickButton(CSelectInstrDlg& dialog, int id)
{
    fw::CWnd* button = dialog.GetDlgItem(id);
    ASSERT_NE(button, nullptr);
    fw::testing::Click(*button, Centre(*button));
}

struct SelectCase {
    const char* name;
    std::vector<std::string> items;
    std::function<void(CSelectInstrDlg&)> act;
    int result;
    std::string selection;
};

void PrintTo(const SelectCase& c, std::ostream* os)
{
    *os << c.name;
}

const std::vector<std::string> kResources = {"VXI0::24::INSTR", "GPIB-VXI0::72::INSTR", "GPIB0::9::3::INSTR"};
const std::vector<std::string> kCards = {"Card 5  ", "Card 2  ", "Card 12  "};

const SelectCase kCases[] = {
    {"OkUntouchedGivesTheFirst", kResources, [](CSelectInstrDlg& d) { ClickButton(d, fw::IDOK); }, fw::IDOK,
     "VXI0::24::INSTR"},
    {"ThirdChosenThenOk", kCards,
     [](CSelectInstrDlg& d) {
         List(d).SetCurSel(2);
         ClickButton(d, fw::IDOK);
     },
     fw::IDOK, "Card 12  "},
    {"EnterInTheListIsOk", kCards,
     [](CSelectInstrDlg& d) {
         List(d).SetCurSel(1);
         fw::testing::PressKey(List(d), fw::testing::Key::Enter);
     },
     fw::IDOK, "Card 2  "},
    {"CancelAfterChoosing", kResources,
     [](CSelectInstrDlg& d) {
         List(d).SetCurSel(2);
         ClickButton(d, fw::IDCANCEL);
     },
     fw::IDCANCEL, ""},
    {"EscapeInTheList", kCards, [](CSelectInstrDlg& d) { fw::testing::PressKey(List(d), fw::testing::Key::Escape); },
     fw::IDCANCEL, ""},
    {"CloseBoxAfterChoosing", kResources,
     [](CSelectInstrDlg& d) {
         List(d).SetCurSel(1);
         d.Widget()->close();
     },
     fw::IDCANCEL, ""},
    {"NoEntriesOkGivesNothing", {}, [](CSelectInstrDlg& d) { ClickButton(d, fw::IDOK); }, fw::IDOK, ""},
};

class SelectInstr : public testing::TestWithParam<SelectCase> {
protected:
    void SetUp() override { fw::testing::EnsureApplication(); }
    TestFrame frame;
};

TEST_P(SelectInstr, OffersInOrderAndReturns)
{
    const SelectCase& c = GetParam();
    CSelectInstrDlg dialog(&frame, c.items);
    ModalDriver driver(frame);
    driver.RunInModalLoop([&, &d = dialog] {
        ASSERT_TRUE(d.IsModal());
        EXPECT_EQ(d.GetClientRect(), (fw::Rect{0, 0, 279, 149}));  // 186 x 92 dialog units
        fw::CComboBox& list = List(d);
        ASSERT_EQ(list.GetCount(), int(c.items.size()));
        for (std::size_t i = 0; i < c.items.size(); ++i)
            EXPECT_EQ(list.GetLBText(int(i)), c.items[i]) << "entry " << i;
        EXPECT_EQ(list.GetCurSel(), c.items.empty() ? fw::CB_ERR : 0);
        EXPECT_EQ(d.m_strSelection, "") << "nothing chosen before OK";
        c.act(d);
    });
    EXPECT_EQ(dialog.DoModal(), c.result);
    EXPECT_TRUE(driver.Ran());
    EXPECT_EQ(dialog.m_strSelection, c.selection);
    EXPECT_EQ(std::string(dialog.Template().caption), "Select Instrument");
}

INSTANTIATE_TEST_SUITE_P(Choices, SelectInstr, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<SelectCase>& info) { return std::string(info.param.name); });

// Template 107 in pixels (x * 6 / 4, y * 13 / 8). The list's own height is
// one line; 60 units is what it drops.
struct PlaceCase {
    int id;
    fw::Rect rect;
    bool checkHeight;
};

TEST(SelectInstrTemplate, PlacesListAndButtons)
{
    fw::testing::EnsureApplication();
    TestFrame frame;
    CSelectInstrDlg dialog(&frame, kCards);
    const PlaceCase places[] = {
        {res::IDC_INSTR_LIST, {36, 39, 246, 0}, false},
        {fw::IDOK, {42, 110, 117, 132}, true},
        {fw::IDCANCEL, {150, 110, 225, 132}, true},
    };
    ModalDriver driver(frame);
    driver.RunInModalLoop([&, &d = dialog] {
        for (const PlaceCase& p : places) {
            fw::CWnd* item = d.GetDlgItem(p.id);
            ASSERT_NE(item, nullptr) << "control " << p.id;
            const fw::Rect r = item->GetWindowRect();
            EXPECT_EQ(r.left, p.rect.left) << "control " << p.id;
            EXPECT_EQ(r.top, p.rect.top) << "control " << p.id;
            EXPECT_EQ(r.right, p.rect.right) << "control " << p.id;
            if (p.checkHeight) {
                EXPECT_EQ(r.bottom, p.rect.bottom) << "control " << p.id;
            }
        }
        d.EndDialog(fw::IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), fw::IDCANCEL);
    ASSERT_TRUE(driver.Ran());
    EXPECT_EQ(dialog.Template().id, 107u);
    EXPECT_EQ(std::string(dialog.Template().fontName), "MS Sans Serif");
    EXPECT_EQ(dialog.Template().fontPoints, 8);
}

}  // namespace
