// Panel objects, the panel list and the checked downcasts.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FakePanelHost.h"
#include "FakeUserInterface.h"
#include "model/CPanelList.h"
#include "model/PanelCasts.h"

namespace {

// Exercises panel objects against a fake host and a fake user interface: lookup in the panel list,
// the downcasts that end the program on a wrong type, and the opening and closing of windows. Each
// test builds its own set of objects, so no state passes from one test to the next. Showing a
// panel makes the host create a window and record the panel; closing it destroys that window but
// keeps the panel's model and the record. The list holds pointers to objects that live elsewhere.
struct Panels {
    // Declared first because the panels below receive it in their constructors; members are built
    // in this order and destroyed in reverse, so the host outlives them.
    FakePanelHost host;
    CPan1Obj relay{host, "", "Addr Unknown"};
    CStatObj status{host};
    CPanel plain{"Plain Panel", host};
    CSFPObject object{"Object"};
    CPanelList list;

    Panels()
    {
        // The plain panel and the bare object stay out of the list; only the cast tests use them.
        list.AddTail(&relay);
        list.AddTail(&status);
    }
};

TEST(PanelList, KeepsCreationOrderAndFindsExactNames)
{
    Panels p;
    std::vector<std::string> names;
    for (CSFPObject* obj : p.list)
        names.push_back(obj->m_strName);
    EXPECT_EQ(names, (std::vector<std::string>{"Main Panel", "Status Panel"}));

    EXPECT_EQ(p.list.FindPanel("Main Panel"), &p.relay);
    EXPECT_EQ(p.list.FindPanel("Status Panel"), &p.status);
    // The lookup compares whole names with case, so a trailing blank, a mere beginning and an
    // empty string all miss.
    for (const char* miss : {"main panel", "MAIN PANEL", "Main Panel ", "Main", ""})
        EXPECT_EQ(p.list.FindPanel(miss), nullptr) << miss;
}

TEST(PanelList, FirstOfTwoEqualNamesWinsAndRemoveAllDeletesNothing)
{
    Panels p;
    // Carries the same name as p.status but is a separate object, so comparing addresses shows
    // which of the two was found.
    auto twin = std::make_unique<CStatObj>(p.host);
    p.list.AddTail(twin.get());
    EXPECT_EQ(p.list.FindPanel("Status Panel"), &p.status);
    EXPECT_EQ(p.list.GetCount(), 3u);

    p.list.RemoveAll();
    EXPECT_TRUE(p.list.IsEmpty());
    EXPECT_EQ(p.list.FindPanel("Main Panel"), nullptr);
    EXPECT_EQ(twin->m_strName, "Status Panel");  // still alive: the list owns nothing
}

TEST(PanelObjects, StartClosedAtPlacementZero)
{
    Panels p;
    // The casts give the braced list a single element type; it cannot be deduced from different
    // pointer types.
    for (CPanel* panel : {static_cast<CPanel*>(&p.relay), static_cast<CPanel*>(&p.status), &p.plain}) {
        EXPECT_EQ(panel->m_pWnd, nullptr) << panel->m_strName;
        EXPECT_EQ(panel->m_nPlacement, 0) << panel->m_strName;
    }
    // Building panels and adding them to the list must not report any of them as shown.
    EXPECT_TRUE(p.host.shown.empty());
}

// --- checked downcasts -------------------------------------------------------

enum class Target { Relay, Status, Plain, Object, Null };
enum class Cast { Pan1Obj, StatObj, Panel };

struct CastCase {
    Target target;
    Cast cast;
    const char* failure;  // the fatal message, or null when the cast succeeds
};

// Any panel converts to CPanel, but the bare CSFPObject does not, and one concrete panel type
// never passes for the other. A null pointer is treated like a wrong type: it ends the program
// instead of coming back as a quiet null.
const CastCase kCasts[] = {
    {Target::Relay, Cast::Pan1Obj, nullptr},
    {Target::Status, Cast::StatObj, nullptr},
    {Target::Relay, Cast::Panel, nullptr},
    {Target::Status, Cast::Panel, nullptr},
    {Target::Plain, Cast::Panel, nullptr},
    {Target::Status, Cast::Pan1Obj, "CPan1Obj failed conversion, fatal"},
    {Target::Relay, Cast::StatObj, "CStatObj failed conversion, fatal"},
    {Target::Plain, Cast::Pan1Obj, "CPan1Obj failed conversion, fatal"},
    {Target::Object, Cast::Panel, "CPanel failed conversion, fatal"},
    {Target::Null, Cast::Pan1Obj, "CPan1Obj failed conversion, fatal"},
    {Target::Null, Cast::StatObj, "CStatObj failed conversion, fatal"},
    {Target::Null, Cast::Panel, "CPanel failed conversion, fatal"},
};

class CheckedCast : public testing::TestWithParam<CastCase> {};

TEST_P(CheckedCast, ReturnsTheObjectOrEndsTheProgram)
{
    const CastCase& c = GetParam();
    Panels p;
    // Stays null for Target::Null.
    CSFPObject* obj = nullptr;
    switch (c.target) {
    case Target::Relay:
        obj = &p.relay;
        break;
    case Target::Status:
        obj = &p.status;
        break;
    case Target::Plain:
        obj = &p.plain;
        break;
    case Target::Object:
        obj = &p.object;
        break;
    case Target::Null:
        break;
    }
    FakeUserInterface ui;
    std::size_t messagesBeforeDestroy = 0;
    // Notes how many messages were out when the main window was asked to go, since the two totals
    // alone would not show the order. It has to be set before the cast runs.
    ui.onDestroyMainWindow = [&] { messagesBeforeDestroy = ui.messages.size(); };

    // A void pointer can take the results of all three casts, which return different types.
    void* got = nullptr;
    switch (c.cast) {
    case Cast::Pan1Obj:
        got = ToPan1Obj(obj, ui);
        break;
    case Cast::StatObj:
        got = ToStatObj(obj, ui);
        break;
    case Cast::Panel:
        got = ToPanel(obj, ui);
        break;
    }

    if (!c.failure) {
        EXPECT_EQ(got, static_cast<void*>(obj));  // single inheritance: same address
        EXPECT_TRUE(ui.messages.empty());
        EXPECT_EQ(ui.destroyRequests, 0);
    } else {
        EXPECT_EQ(got, nullptr);
        EXPECT_EQ(ui.messages, (std::vector<std::string>{c.failure}));
        EXPECT_EQ(ui.destroyRequests, 1);
        EXPECT_EQ(messagesBeforeDestroy, 1u);  // the box first, then the main window goes
    }
}

// Without a name function the cases are numbered from 0 in table order, so a row inserted in the
// middle shifts the numbers of those after it.
INSTANTIATE_TEST_SUITE_P(Casts, CheckedCast, testing::ValuesIn(kCasts));

// --- opening and closing windows ---------------------------------------------

TEST(PanelWindows, ShowOpensTheWindowAndRecordsThePanelAsShown)
{
    Panels p;
    p.relay.ShowPanel();
    // An ASSERT, so the test stops here if no window was opened.
    ASSERT_NE(p.relay.m_pWnd, nullptr);
    EXPECT_EQ(p.host.relay.created, 1);
    p.status.ShowPanel();
    ASSERT_NE(p.status.m_pWnd, nullptr);
    EXPECT_EQ(p.host.status.created, 1);
    EXPECT_EQ(p.host.shown, (std::vector<std::pair<int, CPanel*>>{{0, &p.relay}, {0, &p.status}}));
    // The fake windows delete themselves in DestroyWindow, so closing the panels is what frees
    // them.
    p.relay.ClosePanel();
    p.status.ClosePanel();
}

TEST(PanelWindows, CloseDestroysTheWindowOnceAndLeavesTheShownRecord)
{
    Panels p;
    p.status.ShowPanel();
    p.status.ClosePanel();
    EXPECT_EQ(p.status.m_pWnd, nullptr);
    EXPECT_EQ(p.host.status.destroyed, 1);
    p.status.ClosePanel();  // closed already: nothing to destroy
    EXPECT_EQ(p.host.status.destroyed, 1);
    // Closing adds no entry: the one from ShowPanel is still the only record.
    EXPECT_EQ(p.host.shown.size(), 1u);
}

TEST(PanelWindows, ReopeningTheRelayPanelKeepsItsModel)
{
    Panels p;
    p.relay.ShowPanel();
    p.relay.m_nBank = 5;
    // Channel 41 lies in bank 5, which with eight channels a bank holds 40 to 47.
    p.relay.m_nState[41] = 1;
    p.relay.ClosePanel();
    p.status.ShowPanel();  // the status panel takes its place
    p.status.ClosePanel();
    p.relay.ShowPanel();
    EXPECT_EQ(p.host.relay.created, 2);
    // One less than created, because the second window is still open.
    EXPECT_EQ(p.host.relay.destroyed, 1);
    EXPECT_EQ(p.relay.m_nBank, 5);
    // The fake window copies the states when it is created, so this shows what the second window
    // opened on, not just what the model holds now.
    EXPECT_EQ(p.host.relay.statesAtOpen[41], 1);
    p.relay.ClosePanel();
}

}  // namespace
