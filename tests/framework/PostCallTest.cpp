// A call put off to the message loop: it runs after the handler that posted
// it, and not at all once its window is gone.
#include <gtest/gtest.h>

#include <memory>

#include "framework/FrameWnd.h"
#include "framework/TestDriver.h"
#include "framework/WindowStyles.h"

namespace {

class Frame final : public fw::CFrameWnd {
public:
    Frame() { Create("post", fw::WS_CAPTION, {0, 0, 200, 100}, nullptr); }
    bool OnCommand(unsigned) override { return false; }
};

class PostCall : public testing::Test {
protected:
    void SetUp() override
    {
        fw::testing::EnsureApplication();
        frame = std::make_unique<Frame>();
    }
    std::unique_ptr<Frame> frame;
    int runs = 0;
};

TEST_F(PostCall, RunsFromTheMessageLoopOnce)
{
    frame->PostCall([this] { ++runs; });
    EXPECT_EQ(runs, 0) << "ran inside the posting handler";
    fw::testing::ProcessEvents();
    EXPECT_EQ(runs, 1);
    fw::testing::ProcessEvents();
    EXPECT_EQ(runs, 1);
}

TEST_F(PostCall, IsDroppedWhenTheWindowGoesFirst)
{
    frame->PostCall([this] { ++runs; });
    frame->DestroyWindow();
    fw::testing::ProcessEvents();
    EXPECT_EQ(runs, 0);
    frame->PostCall([this] { ++runs; });  // no window: nothing to run it on
    fw::testing::ProcessEvents();
    EXPECT_EQ(runs, 0);
}

}  // namespace
