// A VXI-11 link driven directly: service requests over the interrupt
// channel with the status byte rules, the device lock between two links,
// and the abort channel ending a read that waits.
#include "LanFixture.h"
#include "names/LanResourceName.h"
#include "lan/Vxi11Link.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace lantest {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using visasim::lan::IoSetup;
using visasim::lan::LanLink;
using visasim::lan::Vxi11Link;

class LinkTest : public LanFixture {
protected:
    std::unique_ptr<LanLink> Link(const char* name)
    {
        std::unique_ptr<LanLink> link;
        EXPECT_EQ(Vxi11Link::Open(*visasim::ParseLanResourceName(name), milliseconds(2000), link), VI_SUCCESS);
        return link;
    }
    static ViStatus Send(LanLink& link, const std::string& text, ViUInt32 timeout = 2000)
    {
        ViUInt32 n = 0;
        IoSetup io;
        io.timeout = timeout;
        return link.Write(reinterpret_cast<const ViByte*>(text.data()), static_cast<ViUInt32>(text.size()), io, n);
    }
    static std::string Receive(LanLink& link, ViStatus& status, ViUInt32 timeout = 2000)
    {
        std::string buffer(256, '\0');
        ViUInt32 n = 0;
        IoSetup io;
        io.timeout = timeout;
        status = link.Read(reinterpret_cast<ViByte*>(buffer.data()), 256, io, n);
        buffer.resize(n);
        return buffer;
    }
};

TEST_F(LinkTest, ServiceRequestComesOverTheInterruptChannel)
{
    auto link = Link("TCPIP::127.0.0.1::INSTR");
    ASSERT_TRUE(link);
    std::mutex mutex;
    std::condition_variable arrived;
    int requests = 0;
    ASSERT_EQ(link->SetServiceRequestHandler([&] {
        std::lock_guard lock(mutex);
        ++requests;
        arrived.notify_all();
    }),
              VI_SUCCESS);
    ASSERT_EQ(Send(*link, "RCVSLOWSRQ\n"), VI_SUCCESS);
    ASSERT_EQ(Send(*link, "1\n"), VI_SUCCESS);
    ASSERT_EQ(Send(*link, "SENDSLOWSRQ\n"), VI_SUCCESS);
    {
        std::unique_lock lock(mutex);
        ASSERT_TRUE(arrived.wait_for(lock, milliseconds(3000), [&] { return requests > 0; }));
    }
    ViUInt16 stb = 0;
    ASSERT_EQ(link->ReadStatusByte(IoSetup{}, stb), VI_SUCCESS);
    EXPECT_EQ(stb & 0x50, 0x50);  // RQS and MAV
    ASSERT_EQ(link->ReadStatusByte(IoSetup{}, stb), VI_SUCCESS);
    EXPECT_EQ(stb & 0x40, 0);  // the serial poll took the request
    ViStatus status = VI_SUCCESS;
    EXPECT_EQ(Receive(*link, status), "1\n");
    EXPECT_EQ(status, VI_SUCCESS);
    // Turned off, no request comes.
    ASSERT_EQ(link->SetServiceRequestHandler({}), VI_SUCCESS);
    ASSERT_EQ(Send(*link, "RCVSLOWSRQ\n2\nSENDSLOWSRQ\n"), VI_SUCCESS);
    EXPECT_EQ(Receive(*link, status), "2\n");
    std::this_thread::sleep_for(milliseconds(100));
    std::lock_guard lock(mutex);
    EXPECT_EQ(requests, 1);
}

TEST_F(LinkTest, DeviceLockKeepsOtherLinksOut)
{
    auto holder = Link("TCPIP::127.0.0.1::gpib0,9::INSTR");
    auto other = Link("TCPIP::127.0.0.1::gpib0,9::INSTR");
    auto elsewhere = Link("TCPIP::127.0.0.1::INSTR");  // another device stays free
    ASSERT_TRUE(holder && other && elsewhere);
    ASSERT_EQ(holder->LockDevice(0), VI_SUCCESS);
    EXPECT_EQ(holder->LockDevice(0), VI_ERROR_RSRC_LOCKED);
    EXPECT_EQ(Send(*other, "*IDN?\n"), VI_ERROR_RSRC_LOCKED);
    EXPECT_EQ(other->LockDevice(0), VI_ERROR_RSRC_LOCKED);
    EXPECT_EQ(Send(*elsewhere, "*IDN?\n"), VI_SUCCESS);
    EXPECT_EQ(Send(*holder, "*IDN?\n"), VI_SUCCESS);
    EXPECT_EQ(other->UnlockDevice(), VI_STATUS_(0xBFFF009Cu));  // VI_ERROR_SESN_NLOCKED: it holds none
    // A lock wait ends when the holder lets go.
    std::thread release([&] {
        std::this_thread::sleep_for(milliseconds(200));
        holder->UnlockDevice();
    });
    EXPECT_EQ(other->LockDevice(3000), VI_SUCCESS);
    release.join();
    EXPECT_EQ(Send(*holder, "*IDN?\n"), VI_ERROR_RSRC_LOCKED);
    // A link that ends drops its lock.
    other.reset();
    EXPECT_EQ(Send(*holder, "*IDN?\n"), VI_SUCCESS);
}

TEST_F(LinkTest, AbortEndsAReadThatWaits)
{
    std::unique_ptr<LanLink> base = Link("TCPIP::127.0.0.1::INSTR");
    ASSERT_TRUE(base);
    auto& link = static_cast<Vxi11Link&>(*base);
    std::thread aborter([&] {
        std::this_thread::sleep_for(milliseconds(200));
        EXPECT_EQ(link.AbortCall(), VI_SUCCESS);
    });
    const auto start = Clock::now();
    ViStatus status = VI_SUCCESS;
    Receive(link, status, 10000);
    aborter.join();
    EXPECT_EQ(status, VI_ERROR_ABORT);
    EXPECT_LT(Clock::now() - start, milliseconds(3000));
    EXPECT_EQ(Send(link, "*IDN?\n"), VI_SUCCESS);  // the link lives on
    EXPECT_EQ(Receive(link, status).rfind("OTHERCO,ECHO", 0), 0u);
}

// An exclusive VISA lock keeps clients of other hosts out too: it takes the
// device's lock on the server, and lets it go with the last unlock.
TEST_F(LinkTest, ExclusiveVisaLockTakesTheDevicesLock)
{
    const ViSession vi = Open("TCPIP::127.0.0.1::gpib0,9::INSTR");
    auto elsewhere = Link("TCPIP::127.0.0.1::gpib0,9::INSTR");
    ASSERT_TRUE(vi && elsewhere);
    ASSERT_EQ(viLock(vi, VI_EXCLUSIVE_LOCK, 0, VI_NULL, VI_NULL), VI_SUCCESS);
    ASSERT_EQ(viLock(vi, VI_EXCLUSIVE_LOCK, 0, VI_NULL, VI_NULL), VI_SUCCESS_NESTED_EXCLUSIVE);
    EXPECT_EQ(Send(*elsewhere, "*IDN?\n"), VI_ERROR_RSRC_LOCKED);
    EXPECT_EQ(Query(vi, "*IDN?\n").rfind("CORVANTA,SWITCHBOX", 0), 0u);
    ASSERT_EQ(viUnlock(vi), VI_SUCCESS);
    EXPECT_EQ(Send(*elsewhere, "*IDN?\n"), VI_ERROR_RSRC_LOCKED);  // still held once
    ASSERT_EQ(viUnlock(vi), VI_SUCCESS);
    EXPECT_EQ(Send(*elsewhere, "*IDN?\n"), VI_SUCCESS);
    // Held on the server by the other host, the lock is not granted here.
    ASSERT_EQ(elsewhere->LockDevice(0), VI_SUCCESS);
    EXPECT_EQ(viLock(vi, VI_EXCLUSIVE_LOCK, 100, VI_NULL, VI_NULL), VI_ERROR_TMO);
    ViAccessMode state = VI_EXCLUSIVE_LOCK;
    viGetAttribute(vi, VI_ATTR_RSRC_LOCK_STATE, &state);
    EXPECT_EQ(state, static_cast<ViAccessMode>(VI_NO_LOCK));
    viClose(vi);
}

}  // namespace
}  // namespace lantest
