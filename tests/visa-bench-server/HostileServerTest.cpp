// The library's VXI-11 client against a server that misbehaves: every call
// returns within its time-out and half a second more, with a VISA error,
// whatever arrives.
#include "FakeVxi11Server.h"
#include "PrivateNetwork.h"
#include "lan/Vxi11Link.h"
#include "names/LanResourceName.h"

#include <gtest/gtest.h>

#include <chrono>

namespace lantest {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using visasim::lan::IoSetup;
using visasim::lan::LanLink;
using visasim::lan::Vxi11Link;

// The sanitized build of this table names its suite apart.
#ifndef HOSTILE_SUITE
#define HOSTILE_SUITE HostileServer
#endif

constexpr milliseconds kTimeout{1000};
constexpr milliseconds kSlack{500};

enum class Call { Open, Write, Read, Close };

struct HostileCase {
    const char* label;
    const char* device;
    Call call;
    ViStatus expected;
    bool portZero = false;
};

std::ostream& operator<<(std::ostream& out, const HostileCase& c)
{
    return out << c.label;
}

class HOSTILE_SUITE : public ::testing::TestWithParam<HostileCase> {
protected:
    void SetUp() override
    {
        if (const std::string why = EnterPrivateNetwork(); !why.empty()) {
            GTEST_SKIP() << why;
        }
        m_server = std::make_unique<FakeVxi11Server>(GetParam().portZero);
        ASSERT_EQ(m_server->Error(), "");
    }

    static ViStatus Open(const std::string& device, std::unique_ptr<LanLink>& link)
    {
        const auto name = visasim::ParseLanResourceName("TCPIP::127.0.0.1::" + device + "::INSTR");
        return Vxi11Link::Open(*name, kTimeout, link);
    }

    std::unique_ptr<FakeVxi11Server> m_server;
};

TEST_P(HOSTILE_SUITE, CallEndsWithinItsTimeoutWithAnError)
{
    const HostileCase& c = GetParam();
    std::unique_ptr<LanLink> link;
    if (c.call != Call::Open) {
        ASSERT_EQ(Open(c.device, link), VI_SUCCESS);
    }
    IoSetup io;
    io.timeout = static_cast<ViUInt32>(kTimeout.count());
    ViUInt32 count = 0;
    ViByte buffer[256] = {};
    ViStatus status = VI_SUCCESS;
    const auto start = Clock::now();
    switch (c.call) {
    case Call::Open:
        status = Open(c.device, link);
        break;
    case Call::Write:
        status = link->Write(reinterpret_cast<const ViByte*>("*IDN?\n"), 6, io, count);
        break;
    case Call::Read:
        status = link->Read(buffer, sizeof buffer, io, count);
        break;
    case Call::Close:
        ASSERT_EQ(link->SetServiceRequestHandler([] {}), VI_SUCCESS);
        link.reset();
        break;
    }
    const auto took = Clock::now() - start;
    EXPECT_EQ(status, c.expected);
    EXPECT_LT(took, kTimeout + kSlack) << std::chrono::duration_cast<milliseconds>(took).count() << " ms";
    if (c.call == Call::Read && c.expected < VI_SUCCESS) {
        EXPECT_EQ(count, 0u);  // a failed read delivers nothing it did not copy
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, HOSTILE_SUITE,
    ::testing::Values(HostileCase{"WellBehaved", "inst0", Call::Read, VI_SUCCESS},
                      HostileCase{"OpenWrongXids", "open-xid", Call::Open, VI_ERROR_TMO},
                      HostileCase{"OpenDripped", "open-drip", Call::Open, VI_ERROR_TMO},
                      HostileCase{"PortmapperPortZero", "inst0", Call::Open, VI_ERROR_RSRC_NFOUND, true},
                      HostileCase{"WriteTakesNothing", "write-zero", Call::Write, VI_ERROR_IO},
                      HostileCase{"ReadEmptyNoEnd", "read-empty", Call::Read, VI_ERROR_IO},
                      HostileCase{"ReadLongerThanAsked", "read-long", Call::Read, VI_ERROR_IO},
                      HostileCase{"ReadWithError17", "read-error", Call::Read, VI_ERROR_IO},
                      HostileCase{"ReadEmptyFragments", "read-fragments", Call::Read, VI_ERROR_CONN_LOST},
                      HostileCase{"ReadDripped", "read-drip", Call::Read, VI_ERROR_TMO},
                      HostileCase{"ReadWrongXids", "read-xid", Call::Read, VI_ERROR_TMO},
                      HostileCase{"ReadGarbage", "read-garbage", Call::Read, VI_ERROR_CONN_LOST},
                      HostileCase{"CloseHalfRecordOnInterrupt", "intr-half", Call::Close, VI_SUCCESS}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace lantest
