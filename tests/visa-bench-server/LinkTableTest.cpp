/*
 * Checks the table that hands out links to devices and decides which link may use a device while
 * another holds its lock. Links are made for numbered connections, and two links over the same
 * device object compete for one lock. The waiting cases run a second thread that unlocks or aborts
 * after 100 ms, with limits far enough apart to tell a wake-up from a time-out.
 */
#include "LinkTable.h"

#include "sim/BenchParser.h"
#include "lan/Vxi11Codes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace benchserver {
namespace {

namespace vxi11 = visasim::vxi11;
using std::chrono::milliseconds;

class LinkTableTest : public ::testing::Test {
protected:
    std::shared_ptr<visasim::SimDevice> m_box = std::make_shared<visasim::SimDevice>(
        visasim::ParseBench("resources: [{resource: GPIB0::9, type: switchbox}]").resources.front());
    std::shared_ptr<visasim::SimDevice> m_other = std::make_shared<visasim::SimDevice>(
        visasim::ParseBench("resources: [{resource: GPIB0::5, type: echo}]").resources.front());
    LinkTable m_table;
};

TEST_F(LinkTableTest, OneLinkHoldsADevicesLockAndOthersWaitOrAreRefused)
{
    auto a = m_table.Create(1, "gpib0,9", m_box);
    // Same device as a but another connection, so the two compete; c goes to another device and
    // must stay unaffected.
    auto b = m_table.Create(2, "gpib0,9", m_box);
    auto c = m_table.Create(2, "inst0", m_other);
    EXPECT_EQ(m_table.Lock(*a, false, milliseconds(0)), vxi11::kNoError);
    // The lock doesn't nest: even its holder is refused a second one.
    EXPECT_EQ(m_table.Lock(*a, false, milliseconds(0)), vxi11::kDeviceLocked);
    EXPECT_EQ(m_table.Access(*a, false, milliseconds(0)), vxi11::kNoError);
    EXPECT_EQ(m_table.Access(*b, false, milliseconds(0)), vxi11::kDeviceLocked);
    EXPECT_EQ(m_table.Access(*b, true, milliseconds(50)), vxi11::kDeviceLocked);
    EXPECT_EQ(m_table.Access(*c, false, milliseconds(0)), vxi11::kNoError);
    EXPECT_EQ(m_table.Unlock(*b), vxi11::kNoLockHeld);
    std::thread release([&] {
        std::this_thread::sleep_for(milliseconds(100));
        m_table.Unlock(*a);
    });
    // Starts while a still holds the lock and gets it after about 100 ms, well inside the 3 s
    // allowed.
    EXPECT_EQ(m_table.Lock(*b, true, milliseconds(3000)), vxi11::kNoError);
    release.join();
    EXPECT_TRUE(m_table.Holds(*b));
}

TEST_F(LinkTableTest, AbortEndsALockWait)
{
    auto a = m_table.Create(1, "gpib0,9", m_box);
    auto b = m_table.Create(2, "gpib0,9", m_box);
    ASSERT_EQ(m_table.Lock(*a, false, milliseconds(0)), vxi11::kNoError);
    std::thread abort([&] {
        std::this_thread::sleep_for(milliseconds(100));
        // Set from outside while b waits; the wait has to look at the flag again to end before its
        // 10 s.
        b->aborted = true;
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(m_table.Lock(*b, true, milliseconds(10000)), vxi11::kAbort);
    abort.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, milliseconds(3000));
}

TEST_F(LinkTableTest, DestroyingALinkOrItsConnectionDropsItsLock)
{
    auto a = m_table.Create(1, "gpib0,9", m_box);
    auto b = m_table.Create(2, "gpib0,9", m_box);
    m_table.Create(1, "inst0", m_other);
    ASSERT_EQ(m_table.Lock(*a, false, milliseconds(0)), vxi11::kNoError);
    // Connection 1 owns two links on different devices, and the loop below ends both, as when a
    // client goes away.
    EXPECT_EQ(m_table.LinksOf(1).size(), 2u);
    for (long id : m_table.LinksOf(1))
        EXPECT_TRUE(m_table.Destroy(id));
    EXPECT_FALSE(m_table.Destroy(a->id));
    EXPECT_FALSE(m_table.Find(a->id));
    EXPECT_EQ(m_table.Access(*b, false, milliseconds(0)), vxi11::kNoError);
    // Only b is left of the three links.
    EXPECT_EQ(m_table.Count(), 1u);
}

}  // namespace
}  // namespace benchserver
