// The status panel without a mouse: its Tab order, Space on the status
// byte button, the button's focus mark, and what assistive technology
// reads of its fields.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "StatusTestSupport.h"
#include "res/StatusPanelTemplate.h"

namespace {

using Key = fw::testing::Key;

class StatusPanelKeys : public testing::Test {
protected:
    void SetUp() override
    {
        fw::testing::EnsureApplication();
        world = std::make_unique<StatusWorld>();
        world->panel.ShowPanel();
        ASSERT_TRUE(fw::testing::Activate(world->frame));
        fw::testing::ProcessEvents();
        dialog = world->Window();
        ASSERT_NE(dialog, nullptr);
    }
    int Focused() { return fw::testing::FocusedItemId(*dialog); }

    std::unique_ptr<StatusWorld> world;
    CStatDlg* dialog = nullptr;
};

TEST_F(StatusPanelKeys, TabVisitsTheButtonsLeftToRightTopToBottom)
{
    EXPECT_EQ(Focused(), res::IDC_READ_ERROR_QUEUE);
    std::vector<int> visited;
    for (int i = 0; i < 3; ++i) {
        fw::testing::PressKeyInFocus(*dialog, Key::Tab);
        visited.push_back(Focused());
    }
    EXPECT_EQ(visited, (std::vector<int>{res::IDC_STATUS_BYTE, res::IDC_OPC_QUERY, res::IDC_READ_ERROR_QUEUE}));
}

TEST_F(StatusPanelKeys, SpaceOnTheStatusByteReadsItAndKeepsTheMark)
{
    world->instr.statusByte = 64;
    dialog->m_pStatusByte->SetFocus();
    fw::testing::ProcessEvents();
    fw::testing::PressKeyInFocus(*dialog, Key::Space);
    EXPECT_EQ(dialog->m_pStatusByte->m_strText, "64");
    const auto a = fw::testing::Accessible(*dialog->m_pStatusByte);
    EXPECT_EQ(a.name, "Status Byte");
    EXPECT_EQ(a.value, "64");
    // 75 x 22 pixels: the mark runs one pixel inside the face.
    const auto img = fw::testing::ControlImage(*dialog->m_pStatusByte);
    ASSERT_EQ(img.width, 75);
    EXPECT_EQ(img.Pixel(3, 3), fw::RGB(0, 0, 0));
    EXPECT_EQ(img.Pixel(4, 3), fw::RGB(255, 255, 255));
    EXPECT_EQ(img.Pixel(71, 17), fw::RGB(0, 0, 0));
    dialog->GetDlgItem(res::IDC_OPC_QUERY)->SetFocus();
    fw::testing::ProcessEvents();
    EXPECT_EQ(fw::testing::ControlImage(*dialog->m_pStatusByte).Pixel(3, 3), fw::RGB(255, 255, 255));
}

TEST_F(StatusPanelKeys, FieldsAreNamedByTheirCaptionsAndReadTheirValues)
{
    EXPECT_EQ(fw::testing::Accessible(*dialog->m_pTitle).name, "Status Panel");
    EXPECT_EQ(fw::testing::Accessible(*dialog->m_pStatusByte).value, "*");
    fw::testing::PressKeyInFocus(*dialog, Key::Space);  // "Read Error Queue" has the focus
    const auto number = fw::testing::Accessible(*dialog->m_pErrorNumber);
    const auto message = fw::testing::Accessible(*dialog->m_pErrorMessage);
    EXPECT_EQ(number.name, "Number");
    EXPECT_EQ(number.value, dialog->m_pErrorNumber->m_strText);
    EXPECT_EQ(message.name, "Message");
    EXPECT_EQ(message.value, dialog->m_pErrorMessage->m_strText);
    EXPECT_FALSE(message.value.empty());
    EXPECT_EQ(fw::testing::Accessible(*dialog->GetDlgItem(res::IDC_OPC_QUERY)).name, "OPC?");
    EXPECT_FALSE(fw::testing::Accessible(*dialog->m_pErrorGroup).name.empty());
    EXPECT_FALSE(fw::testing::Accessible(*dialog->m_pStatusGroup).name.empty());
}

TEST_F(StatusPanelKeys, FieldsReadTheirTextTiedToTheirCaptions)
{
    const auto before = fw::testing::Accessible(*dialog->m_pErrorMessage);
    EXPECT_TRUE(before.hasText);
    EXPECT_EQ(before.text, "");
    EXPECT_EQ(before.labelledBy, std::vector<std::string>{"Message"});
    EXPECT_EQ(fw::testing::Accessible(*dialog->m_pErrorNumber).labelledBy, std::vector<std::string>{"Number"});
    fw::testing::PressKeyInFocus(*dialog, Key::Space);  // "Read Error Queue" has the focus
    EXPECT_EQ(fw::testing::Accessible(*dialog->m_pErrorMessage).text, dialog->m_pErrorMessage->m_strText);
    EXPECT_EQ(fw::testing::Accessible(*dialog->m_pErrorNumber).text, dialog->m_pErrorNumber->m_strText);

    // The status byte button reads its text and is pressed as by Space.
    world->instr.statusByte = 64;
    const auto byte = fw::testing::Accessible(*dialog->m_pStatusByte);
    EXPECT_EQ(byte.role, "Button");
    EXPECT_EQ(byte.text, "*");
    EXPECT_EQ(byte.labelledBy, std::vector<std::string>{"Status Byte"});
    ASSERT_TRUE(fw::testing::DoAccessibleAction(*dialog->m_pStatusByte, "Press"));
    EXPECT_EQ(fw::testing::Accessible(*dialog->m_pStatusByte).text, "64");

    EXPECT_EQ(fw::testing::Accessible(*dialog).name, "Status Panel");
    const std::vector<std::string> children = fw::testing::AccessibleChildren(*dialog);
    EXPECT_EQ(std::count(children.begin(), children.end(), "Error Queue"), 0);
    EXPECT_EQ(std::count(children.begin(), children.end(), "Status"), 0);
}

}  // namespace
