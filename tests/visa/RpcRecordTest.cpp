// RPC record marking as peers really cut records: many fragments are
// taken while they carry data, empty or tiny ones run out.
#include "lan/RpcRecord.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

using visasim::rpc::RecordLimits;
using visasim::rpc::RecordReader;
using visasim::rpc::RecordState;

// A record of `fragments` fragments of `size` bytes each, the last marked.
std::string Framed(std::size_t fragments, std::size_t size)
{
    std::string wire;
    for (std::size_t i = 0; i < fragments; ++i) {
        const std::uint32_t header = static_cast<std::uint32_t>(size) | (i + 1 == fragments ? 0x80000000u : 0);
        for (int shift = 24; shift >= 0; shift -= 8)
            wire += static_cast<char>((header >> shift) & 0xFF);
        wire.append(size, 'x');
    }
    return wire;
}

// Feeds the bytes through a socket pair as a peer would send them, and
// returns what the reader makes of them.
RecordState Read(const std::string& wire, RecordLimits limits, std::size_t& length)
{
    int fds[2];
    EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    RecordReader reader(limits);
    RecordState state = RecordState::NeedMore;
    for (std::size_t sent = 0; state == RecordState::NeedMore && sent < wire.size();) {
        const ssize_t n = ::send(fds[0], wire.data() + sent, std::min<std::size_t>(wire.size() - sent, 32768), 0);
        if (n <= 0)
            break;
        sent += static_cast<std::size_t>(n);
        while (reader.ReceiveFrom(fds[1]) > 0 && (state = reader.Next()) == RecordState::NeedMore) {}
    }
    length = state == RecordState::Complete ? reader.Take().size() : 0;
    ::close(fds[0]);
    ::close(fds[1]);
    return state;
}

struct FragmentCase {
    const char* name;
    std::size_t fragments;
    std::size_t size;
    RecordState expected;
};

class RecordFragments : public testing::TestWithParam<FragmentCase> {};

TEST_P(RecordFragments, AreTakenWhileTheyCarryData)
{
    const FragmentCase& c = GetParam();
    std::size_t length = 0;
    EXPECT_EQ(Read(Framed(c.fragments, c.size), RecordLimits{(1u << 20) + 4096, 64}, length), c.expected);
    if (c.expected == RecordState::Complete) {
        EXPECT_EQ(length, c.fragments * c.size);
    }
}

INSTANTIATE_TEST_SUITE_P(Peers, RecordFragments,
                         testing::Values(
                             // glibc's RPC cuts a megabyte write into fragments of about 4,000 bytes.
                             FragmentCase{"MegabyteInGlibcFragments", 262, 4000, RecordState::Complete},
                             FragmentCase{"MegabyteInKibFragments", 1024, 1024, RecordState::Complete},
                             FragmentCase{"SixtyFourSmallFragments", 64, 10, RecordState::Complete},
                             FragmentCase{"EmptyFragmentsRunOut", 200, 0, RecordState::Malformed},
                             FragmentCase{"TinyFragmentsRunOut", 5000, 16, RecordState::Malformed},
                             FragmentCase{"LongerThanTheLimit", 2, 600 * 1024, RecordState::TooLong}),
                         [](const testing::TestParamInfo<FragmentCase>& info) { return std::string(info.param.name); });

}  // namespace
