// GPIB resources through linux-gpib, with our libgpib.so.0 double on the
// loader path answering from simulated instruments (gpib.yaml): the
// search lists the boards' listeners, sessions talk with EOI, poll, clear,
// trigger and REN, time-outs reach the board as GPIB codes, and the faults
// of a real bus come back as VISA's statuses.
#include "VisaApiFixture.h"
#include "gpib/GpibTimeout.h"

#include <dlfcn.h>

#include <gmock/gmock.h>

#include <regex>
#include <string>
#include <vector>

namespace {

// What the double was told so far, from its own dump.
std::string DoubleState()
{
    // RTLD_NOLOAD only finds a library that is already loaded. A freshly loaded copy would have
    // empty counts and hide the mistake. The handle adds a reference, which dlclose() gives back.
    void* handle = dlopen("libgpib.so.0", RTLD_NOW | RTLD_NOLOAD);
    if (!handle)
        return "libgpib.so.0 is not loaded";
    const auto state = reinterpret_cast<const char* (*)()>(dlsym(handle, "fake_gpib_state"));
    // Copied into a string before dlclose(), since the pointer belongs to the double.
    std::string text = state ? state() : "not the double";
    dlclose(handle);
    return text;
}

// One field of an address's entry in the dump: "eoi_writes: 2".
std::string Field(const std::string& resource, const std::string& field)
{
    const std::string state = DoubleState();
    // The line break ends the name, so only a whole resource name matches. The first field found
    // from there on is this entry's, because the double writes the full set of fields for every
    // entry.
    const auto at = state.find("resource: " + resource + "\n");
    if (at == std::string::npos)
        return "(no entry for " + resource + ")";
    std::smatch match;
    // Has to be a named string: match holds iterators into it, which are read after the search.
    const std::string rest = state.substr(at);
    if (!std::regex_search(rest, match, std::regex("\n    " + field + ": ([^\n]*)")))
        return "(no " + field + ")";
    return match[1];
}

class GpibApi : public VisaApiTest {};

TEST_F(GpibApi, SearchListsTheListenersOfEveryBoard)
{
    ViFindList list = VI_NULL;
    ViUInt32 count = 0;
    ViChar desc[VI_FIND_BUFLEN] = {};
    ASSERT_EQ(viFindRsrc(m_rm, "?*INSTR", &list, &count, desc), VI_SUCCESS);
    std::vector<std::string> found{desc};
    // viFindRsrc() has already delivered the first name, so count - 1 calls of viFindNext() fetch
    // the rest.
    for (ViUInt32 i = 1; i < count; ++i) {
        ASSERT_EQ(viFindNext(list, desc), VI_SUCCESS);
        found.emplace_back(desc);
    }
    // Compared without regard to order. The entry with a secondary address shows that the search
    // reports both parts of an address and not only the primary.
    EXPECT_THAT(found, testing::UnorderedElementsAre("GPIB0::5::INSTR", "GPIB0::9::INSTR", "GPIB0::12::3::INSTR",
                                                     "GPIB1::7::INSTR"));
    EXPECT_EQ(viClose(list), VI_SUCCESS);
    // An attribute clause reads what the name tells.
    ASSERT_EQ(viFindRsrc(m_rm, "GPIB?*INSTR{VI_ATTR_INTF_NUM == 1}", VI_NULL, &count, desc), VI_SUCCESS);
    EXPECT_EQ(count, 1u);
    EXPECT_STREQ(desc, "GPIB1::7::INSTR");
}

TEST_F(GpibApi, QueriesTheSwitchboxWithEoi)
{
    const ViSession vi = Open("GPIB0::9::INSTR");
    // Sent without a line feed: the EOI on the last byte alone ends the message.
    EXPECT_THAT(Query(vi, "*IDN?"), testing::StartsWith("CORVANTA,SWITCHBOX"));
    EXPECT_THAT(Query(vi, "SYST:CTYP? 1\n"), testing::StartsWith("CORVANTA,R7316"));
    EXPECT_EQ(Write(vi, "ROUT:CLOS (@105)\n"), VI_SUCCESS);
    // The two queries and the ROUT:CLOS command, one write each.
    EXPECT_EQ(Field("GPIB0::9::INSTR", "eoi_writes"), "3");
    // Without END the message waits for the one that ends it.
    ASSERT_EQ(viSetAttribute(vi, VI_ATTR_SEND_END_EN, VI_FALSE), VI_SUCCESS);
    EXPECT_EQ(Write(vi, "*ID"), VI_SUCCESS);
    ASSERT_EQ(viSetAttribute(vi, VI_ATTR_SEND_END_EN, VI_TRUE), VI_SUCCESS);
    // "*ID" was left open by the write without END, so the instrument takes "*ID" and "N?"
    // together as "*IDN?" and answers it.
    EXPECT_THAT(Query(vi, "N?"), testing::StartsWith("CORVANTA,SWITCHBOX"));
    EXPECT_EQ(Field("GPIB0::9::INSTR", "plain_writes"), "1");
    // Proves that the ROUT:CLOS further up reached the simulated card, as the card states are part
    // of the double's dump.
    EXPECT_THAT(DoubleState(), testing::HasSubstr("closed: [105]"));
    EXPECT_EQ(viClose(vi), VI_SUCCESS);
}

TEST_F(GpibApi, ReadsEndAtTermCharOrCount)
{
    const ViSession vi = Open("GPIB0::12::3::INSTR");
    ASSERT_EQ(Write(vi, "*IDN?\n"), VI_SUCCESS);
    ViStatus status = VI_SUCCESS;
    // One reply, "OTHERCO,INSTRUMENT,0,1.0\n", is read in three pieces. This takes four bytes, the
    // next read stops after the first comma, and the last runs to the end of the message; each has
    // its own success status.
    EXPECT_EQ(Read(vi, 4, status), "OTHE");
    EXPECT_EQ(status, VI_SUCCESS_MAX_CNT);
    ASSERT_EQ(viSetAttribute(vi, VI_ATTR_TERMCHAR, ','), VI_SUCCESS);
    ASSERT_EQ(viSetAttribute(vi, VI_ATTR_TERMCHAR_EN, VI_TRUE), VI_SUCCESS);
    EXPECT_EQ(Read(vi, 100, status), "RCO,");
    EXPECT_EQ(status, VI_SUCCESS_TERM_CHAR);
    // Must be off again, or the last read would stop at the comma after INSTRUMENT.
    ASSERT_EQ(viSetAttribute(vi, VI_ATTR_TERMCHAR_EN, VI_FALSE), VI_SUCCESS);
    EXPECT_EQ(Read(vi, 100, status), "INSTRUMENT,0,1.0\n");
    EXPECT_EQ(status, VI_SUCCESS);
    ViUInt16 secondary = 0;
    ASSERT_EQ(viGetAttribute(vi, VI_ATTR_GPIB_SECONDARY_ADDR, &secondary), VI_SUCCESS);
    EXPECT_EQ(secondary, 3);
    EXPECT_EQ(viClose(vi), VI_SUCCESS);
}

TEST_F(GpibApi, PollClearTriggerAndRen)
{
    const ViSession vi = Open("GPIB0::12::3::INSTR");
    ASSERT_EQ(Write(vi, "*IDN?\n"), VI_SUCCESS);
    ViUInt16 stb = 0;
    ASSERT_EQ(viReadSTB(vi, &stb), VI_SUCCESS);
    // Bit 4 of the status byte, 0x10, is message available. It is set because the reply to *IDN?
    // has not been read.
    EXPECT_EQ(stb & 0x10, 0x10) << "MAV while the reply waits";
    EXPECT_EQ(viClear(vi), VI_SUCCESS);
    ASSERT_EQ(viReadSTB(vi, &stb), VI_SUCCESS);
    EXPECT_EQ(stb & 0x10, 0) << "the clear dropped the reply";
    EXPECT_EQ(viAssertTrigger(vi, VI_TRIG_PROT_DEFAULT), VI_SUCCESS);
    EXPECT_EQ(viGpibControlREN(vi, VI_GPIB_REN_ASSERT), VI_SUCCESS);
    ViInt16 ren = 0;
    ASSERT_EQ(viGetAttribute(vi, VI_ATTR_GPIB_REN_STATE, &ren), VI_SUCCESS);
    EXPECT_EQ(ren, VI_STATE_ASSERTED);
    // This mode also sends the device to local, which is what the locals count of 1 below checks.
    EXPECT_EQ(viGpibControlREN(vi, VI_GPIB_REN_DEASSERT_GTL), VI_SUCCESS);
    // One poll for each viReadSTB() call, before and after the clear.
    EXPECT_EQ(Field("GPIB0::12::3::INSTR", "serial_polls"), "2");
    EXPECT_EQ(Field("GPIB0::12::3::INSTR", "clears"), "1");
    EXPECT_EQ(Field("GPIB0::12::3::INSTR", "triggers"), "1");
    EXPECT_EQ(Field("GPIB0::12::3::INSTR", "locals"), "1");
    EXPECT_EQ(viClose(vi), VI_SUCCESS);
}

TEST_F(GpibApi, TimeoutsReachTheBoardAsGpibCodes)
{
    const ViSession vi = Open("GPIB1::7::INSTR");
    // Setting the attribute alone sends nothing to the board. If it did, the codes for 1 ms and
    // 1000 ms, 5 and 11, would show up in the list checked at the end.
    for (const ViUInt32 ms : {1u, 1000u, 1001u})
        ASSERT_EQ(viSetAttribute(vi, VI_ATTR_TMO_VALUE, ms), VI_SUCCESS);
    EXPECT_EQ(Write(vi, "*CLS\n"), VI_SUCCESS);
    ASSERT_EQ(viSetAttribute(vi, VI_ATTR_TMO_VALUE, 30), VI_SUCCESS);
    EXPECT_EQ(Write(vi, "*CLS\n"), VI_SUCCESS);
    ViStatus status = VI_SUCCESS;
    // With no query sent there is no reply, so the double's read runs into its deadline and the 30
    // ms set above keep the wait short.
    Read(vi, 10, status);
    EXPECT_EQ(status, VI_ERROR_TMO) << "nothing was asked";
    // Opened with the session's 2 s (3 s), then 1001 ms (3 s, no change)
    // and 30 ms at the first call that needed each.
    EXPECT_EQ(Field("GPIB1::7::INSTR", "timeouts"), "[12, 8]");
    EXPECT_EQ(viClose(vi), VI_SUCCESS);
}

TEST_F(GpibApi, AbsentBoardAndSilentAddress)
{
    ViSession vi = VI_NULL;
    // The bench has no board 2, so the open itself fails, unlike the empty address on an existing
    // board below.
    EXPECT_EQ(viOpen(m_rm, "GPIB2::9::INSTR", VI_NULL, 0, &vi), VI_ERROR_RSRC_NFOUND);
    // Nobody at address 20: the open takes a descriptor, the bus finds no
    // listener.
    vi = Open("GPIB0::20::INSTR");
    EXPECT_EQ(Write(vi, "*IDN?\n"), VI_ERROR_NLISTENERS);
    // A clear finds the missing listener too, though it takes another path through the double than
    // a write does.
    EXPECT_EQ(viClear(vi), VI_ERROR_NLISTENERS);
    EXPECT_EQ(viClose(vi), VI_SUCCESS);
}

TEST_F(GpibApi, ExclusiveLockKeepsOtherSessionsOut)
{
    const ViSession first = Open("GPIB0::9::INSTR");
    const ViSession second = Open("GPIB0::9::INSTR");
    ASSERT_EQ(viSetAttribute(second, VI_ATTR_TMO_VALUE, 100), VI_SUCCESS);
    ASSERT_EQ(viLock(first, VI_EXCLUSIVE_LOCK, 0, VI_NULL, VI_NULL), VI_SUCCESS);
    // The lock shuts out the other session on the same resource, while the session that holds it
    // goes on working. After the unlock the second one gets through.
    EXPECT_EQ(Write(second, "*IDN?\n"), VI_ERROR_RSRC_LOCKED);
    EXPECT_THAT(Query(first, "*IDN?\n"), testing::StartsWith("CORVANTA,SWITCHBOX"));
    EXPECT_EQ(viUnlock(first), VI_SUCCESS);
    EXPECT_EQ(Write(second, "*CLS\n"), VI_SUCCESS);
    EXPECT_EQ(viClose(second), VI_SUCCESS);
    EXPECT_EQ(viClose(first), VI_SUCCESS);
}

// A VISA time-out and the GPIB code expected for it.
struct TimeoutCase {
    ViUInt32 milliseconds;
    int code;
};

class GpibTimeoutCode : public testing::TestWithParam<TimeoutCase> {};

TEST_P(GpibTimeoutCode, ShortestThatHonoursIt)
{
    EXPECT_EQ(visasim::gpib::TimeoutCode(GetParam().milliseconds), GetParam().code);
}

// The pairs sit at the edges between codes: 10 ms still fits code 7 and 11 ms needs 8; 3000 ms
// fits 12 and 3001 needs 13. Zero takes the shortest time-out, 1, because code 0 means no time-out
// and is kept for VI_TMO_INFINITE. Anything beyond the longest finite time-out stays at 17.
INSTANTIATE_TEST_SUITE_P(Table, GpibTimeoutCode,
                         testing::Values(TimeoutCase{0, 1}, TimeoutCase{1, 5}, TimeoutCase{2, 6}, TimeoutCase{10, 7},
                                         TimeoutCase{11, 8}, TimeoutCase{1000, 11}, TimeoutCase{2000, 12},
                                         TimeoutCase{3000, 12}, TimeoutCase{3001, 13}, TimeoutCase{1000000, 17},
                                         TimeoutCase{2000000, 17}, TimeoutCase{VI_TMO_INFINITE, 0}));

}  // namespace
