// viMacroExt against the recording VISA fake: which calls it makes, on which
// session, in which order, and what it returns.
#include "FakeVisa.h"
#include "MacroList.h"
#include "visa/visa.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using regmacro_test::MakeList;
using regmacro_test::PointerValue;
using regmacro_test::Step;

namespace {

// The two sessions differ on purpose: a call made on the wrong one of them shows as a mismatch in
// the log.
constexpr ViSession kCaller = 7;   // the vi argument
constexpr ViSession kHeader = 42;  // the session named in record 0

// The comparable part of a FakeCallRecord, without its list pointer. value defaults to 0 because
// the fake logs 0 for reads and attribute queries, so expected entries for those can omit it.
struct Call {
    FakeCall call;
    ViSession vi;
    ViUInt32 arg;
    ViUInt32 value = 0;
    bool operator==(const Call&) const = default;
};

std::string Describe(const Call& c)
{
    return "{call " + std::to_string(c.call) + ", vi " + std::to_string(c.vi) + ", arg " + std::to_string(c.arg) +
           ", value " + std::to_string(c.value) + "}";
}

std::vector<Call> LoggedCalls()
{
    std::vector<Call> out;
    const FakeCallRecord* log = fakevisa_calls();
    // The fake goes on counting after its log is full, so the count alone is no valid bound for
    // reading the log. The second condition keeps the index inside the array.
    for (ViUInt32 i = 0; i < fakevisa_call_count() && i < FAKEVISA_LOG_SIZE; ++i) {
        out.push_back({log[i].call, log[i].vi, log[i].arg, log[i].value});
    }
    return out;
}

// arg carries the attribute number. This query goes to the vi argument, whereas the time-out below
// is asked of the header's session.
const Call kVendorQuery{FAKE_GET_ATTRIBUTE, kCaller, VI_ATTR_CV_MACRO_EN};
const Call kTimeoutQuery{FAKE_GET_ATTRIBUTE, kHeader, VI_ATTR_TMO_VALUE};

class FakeVisaFixture : public ::testing::Test {
protected:
    // The fake keeps its state in globals, so without the reset a case would see the registers,
    // attributes and calls of the one before.
    void SetUp() override { fakevisa_reset(); }

    // Builds the addresses from the fake's own window, which lets the fake turn them back into
    // offsets for its log. The count passed is the steps plus the header.
    ViStatus Run(const std::vector<Step>& steps)
    {
        m_list = MakeList(kHeader, fakevisa_window(), steps);
        return viMacroExt(kCaller, m_list.data(), static_cast<ViUInt32>(m_list.size()));
    }

    // Demands the exact sequence, so an extra call fails as surely as a missing one. The size is
    // asserted first because the loop indexes both vectors with the same i; that assertion leaves
    // this helper but not the test that called it.
    void ExpectCalls(const std::vector<Call>& expected)
    {
        const std::vector<Call> actual = LoggedCalls();
        ASSERT_EQ(actual.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(actual[i], expected[i]) << "call " << i << ": " << Describe(actual[i]);
        }
    }

    std::vector<MacroRecord> m_list;
};

// ---- the own interpreter: one list per behaviour -------------------------

struct Reg {
    ViUInt32 offset;
    ViUInt16 value;
};

// before and after are set and read through the fake's helpers, which bypass its log, so calls
// holds just what viMacroExt itself did.
struct OwnPathCase {
    const char* name;
    std::vector<Reg> before;
    std::vector<Step> steps;
    std::vector<Call> calls;  // after the vendor attribute query
    std::vector<Reg> after;
};

class OwnPath : public FakeVisaFixture, public ::testing::WithParamInterface<OwnPathCase> {};

// No attribute is set here, so the fake answers the vendor query with an error and the list is run
// by the interpreter. That failed query still stands first in the log, hence the prefix put before
// the case's own calls.
TEST_P(OwnPath, RunsTheListOnTheHeaderSession)
{
    const OwnPathCase& c = GetParam();
    for (const Reg& r : c.before)
        fakevisa_set_register16(r.offset, r.value);

    EXPECT_EQ(Run(c.steps), VI_SUCCESS_SYNC);

    std::vector<Call> expected{kVendorQuery};
    expected.insert(expected.end(), c.calls.begin(), c.calls.end());
    ExpectCalls(expected);
    for (const Reg& r : c.after)
        EXPECT_EQ(fakevisa_register16(r.offset), r.value) << "offset " << r.offset;
}

// The first offset past the window. The fake logs such an access with arg -1 instead of the
// offset, which is what FailedAccessDoesNotStopTheList expects.
constexpr ViUInt32 kOutside = FAKEVISA_WINDOW_SIZE;  // the fake refuses this offset

// Waits are given in microseconds and logged in whole milliseconds: 999 becomes 0, 2500 becomes 2
// and 1000 becomes 1. A poll with mask 0 compares 0 with 0, so it matches on its first read
// whatever the register holds, though the time-out is still queried before it. Writes keep the low
// bits of value: 0x1AB is written as 0xAB by POKE8, and 0x12345678 as 0x5678 by POKE16.
INSTANTIATE_TEST_SUITE_P(
    Lists, OwnPath,
    ::testing::Values(
        OwnPathCase{"WaitsTruncateToMilliseconds",
                    {},
                    {{MACRO_OP_WAIT, 0, 999}, {MACRO_OP_WAIT, 0, 2500}, {MACRO_OP_WAIT, 0, 1000}},
                    {{FAKE_SLEEP, 0, 0}, {FAKE_SLEEP, 0, 2}, {FAKE_SLEEP, 0, 1}},
                    {}},
        OwnPathCase{"ReadModifyWrite",
                    {{0x10, 0xABCD}},
                    {{MACRO_OP_RMW16, 0x10, 0x00FF, 0x1200}},
                    {{FAKE_PEEK16, kHeader, 0x10}, {FAKE_POKE16, kHeader, 0x10, 0x12CD}},
                    {{0x10, 0x12CD}}},
        OwnPathCase{"PollWithMaskZeroReadsOnce",
                    {{0x20, 0x1234}},
                    {{MACRO_OP_POLL16, 0x20, 0, 0}},
                    {kTimeoutQuery, {FAKE_PEEK16, kHeader, 0x20}},
                    {}},
        OwnPathCase{"UnknownOpcodesAreSkipped",
                    {},
                    {{MACRO_OP_POKE16, 0x00, 0x1111},
                     {0, 0x04, 0x5555},
                     {2, 0x04, 0x5555},
                     {17, 0x04, 0x5555},
                     {35, 0x04, 0x5555},
                     {49, 0x04, 0x5555},
                     {67, 0x04, 0x5555},
                     {0xFFFF, 0x04, 0x5555},
                     {MACRO_OP_POKE16, 0x02, 0x2222}},
                    {{FAKE_POKE16, kHeader, 0x00, 0x1111}, {FAKE_POKE16, kHeader, 0x02, 0x2222}},
                    {{0x00, 0x1111}, {0x02, 0x2222}, {0x04, 0}}},
        OwnPathCase{
            "WritesTakeTheirWidthOfValue",
            {},
            {{MACRO_OP_POKE8, 0x05, 0x1AB}, {MACRO_OP_POKE16, 0x06, 0x12345678}, {MACRO_OP_POKE32, 0x08, 0x89ABCDEF}},
            {{FAKE_POKE8, kHeader, 0x05, 0xAB},
             {FAKE_POKE16, kHeader, 0x06, 0x5678},
             {FAKE_POKE32, kHeader, 0x08, 0x89ABCDEF}},
            {{0x06, 0x5678}}},
        OwnPathCase{"FailedAccessDoesNotStopTheList",
                    {},
                    {{MACRO_OP_POKE16, kOutside, 1}, {MACRO_OP_POKE16, 0x00, 7}},
                    {{FAKE_POKE16, kHeader, static_cast<ViUInt32>(-1), 1}, {FAKE_POKE16, kHeader, 0x00, 7}},
                    {{0x00, 7}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Two neighbouring registers are set so that the 32-bit read spans both. On a little-endian host
// the bytes from 0x10 on are EF BE 34 12, which read as 0xEF, 0xBEEF and 0x1234BEEF at the three
// widths. The locals must outlive Run, since the records carry their addresses as plain numbers.
TEST_F(FakeVisaFixture, ReadsStoreThroughTheCallersPointers)
{
    fakevisa_set_register16(0x10, 0xBEEF);
    fakevisa_set_register16(0x12, 0x1234);
    ViUInt8 u8 = 0;
    ViUInt16 u16 = 0;
    ViUInt32 u32 = 0;

    EXPECT_EQ(Run({{MACRO_OP_PEEK8, 0x10, PointerValue(&u8)},
                   {MACRO_OP_PEEK16, 0x10, PointerValue(&u16)},
                   {MACRO_OP_PEEK32, 0x10, PointerValue(&u32)}}),
              VI_SUCCESS_SYNC);

    // The fake keeps host byte order.
    EXPECT_EQ(u8, 0xEF);
    EXPECT_EQ(u16, 0xBEEF);
    EXPECT_EQ(u32, 0x1234BEEFu);
}

// ---- counts and null lists on the own path --------------------------------

struct CountCase {
    const char* name;
    bool nullList;
    // Handed to viMacroExt as it stands; it need not match the real length of the list.
    ViUInt32 count;
    ViStatus status;
};

class Counts : public FakeVisaFixture, public ::testing::WithParamInterface<CountCase> {};

// The list holds one write to register 0 that would leave 0x7777 there if it were reached. The
// vendor query is expected in each case, even for a null list that ends in an error, because the
// choice of path comes before the checks on list and count.
TEST_P(Counts, TouchNoRegister)
{
    const CountCase& c = GetParam();
    m_list = MakeList(kHeader, fakevisa_window(), {{MACRO_OP_POKE16, 0x00, 0x7777}});

    EXPECT_EQ(viMacroExt(kCaller, c.nullList ? nullptr : m_list.data(), c.count), c.status);

    ExpectCalls({kVendorQuery});
    EXPECT_EQ(fakevisa_register16(0x00), 0);
}

// The limit lies between 1 and 2: a count of 0 or 1 leaves no step after the header, so even a
// null list succeeds, while from 2 on there would be a record to read and null is refused.
INSTANTIATE_TEST_SUITE_P(Lists, Counts,
                         ::testing::Values(CountCase{"CountZero", false, 0, VI_SUCCESS_SYNC},
                                           CountCase{"CountOne", false, 1, VI_SUCCESS_SYNC},
                                           CountCase{"NullCountZero", true, 0, VI_SUCCESS_SYNC},
                                           CountCase{"NullCountOne", true, 1, VI_SUCCESS_SYNC},
                                           CountCase{"NullCountTwo", true, 2, VI_ERROR_USER_BUF},
                                           CountCase{"NullCountMax", true, 0xFFFFFFFFu, VI_ERROR_USER_BUF}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the poll's bound: the header session's time-out ----------------------

struct PollCase {
    const char* name;
    std::optional<ViUInt32> timeout;  // VI_ATTR_TMO_VALUE of the header session; none: unreadable
    ViUInt32 readsToMatch;            // 0: the register never matches
    ViStatus status;
};

class PollBound : public FakeVisaFixture, public ::testing::WithParamInterface<PollCase> {};

// The write to 0x30 after the poll is a marker: 0x00AA there means that the list went on, 0 that
// it ended at the poll.
TEST_P(PollBound, EndsTheListOnTimeOut)
{
    const PollCase& c = GetParam();
    // Without this the fake has no such attribute and the query fails, which is the unreadable
    // case: the poll must then still end by some bound of its own.
    if (c.timeout)
        fakevisa_set_attribute(kHeader, VI_ATTR_TMO_VALUE, *c.timeout, VI_SUCCESS);
    if (c.readsToMatch != 0)
        fakevisa_change_after_reads(0x20, c.readsToMatch, 0x0001);

    EXPECT_EQ(Run({{MACRO_OP_POLL16, 0x20, 0x0001, 0x0001}, {MACRO_OP_POKE16, 0x30, 0x00AA}}), c.status);

    if (c.readsToMatch != 0) {
        // The fake changes the register after the last counted read has taken its value. With
        // readsToMatch 5, reads one to five see 0 and the sixth sees 1, which makes 6 reads.
        EXPECT_EQ(fakevisa_count_of(FAKE_PEEK16), c.readsToMatch + 1);  // the register changed after that many
    } else {
        // How many reads fit into a time-out depends on the machine's speed, so just the lower
        // bound is checked.
        EXPECT_GE(fakevisa_count_of(FAKE_PEEK16), 1u);
    }
    // The record after the poll runs only when the poll succeeded.
    EXPECT_EQ(fakevisa_register16(0x30), c.status == VI_SUCCESS_SYNC ? 0x00AA : 0);
}

// The infinite case needs 20001 reads to end. They are counted by the fake's counter per kind of
// call, which does not stop when the log is full.
INSTANTIATE_TEST_SUITE_P(Lists, PollBound,
                         ::testing::Values(PollCase{"SessionTimeOut", 10, 0, VI_ERROR_TMO},
                                           PollCase{"ImmediateTimeOut", VI_TMO_IMMEDIATE, 0, VI_ERROR_TMO},
                                           PollCase{"UnreadableTimeOutStillBounds", std::nullopt, 0, VI_ERROR_TMO},
                                           PollCase{"MatchWithinTimeOut", 2000, 5, VI_SUCCESS_SYNC},
                                           PollCase{"InfiniteTimeOutKeepsReading", VI_TMO_INFINITE, 20000,
                                                    VI_SUCCESS_SYNC}),
                         [](const auto& info) { return std::string(info.param.name); });

// An immediate time-out still allows one look at the register: the exact call list shows a single
// read and no wait before VI_ERROR_TMO.
TEST_F(FakeVisaFixture, ImmediateTimeOutReadsOnce)
{
    fakevisa_set_attribute(kHeader, VI_ATTR_TMO_VALUE, VI_TMO_IMMEDIATE, VI_SUCCESS);
    EXPECT_EQ(Run({{MACRO_OP_POLL16, 0x20, 0x0001, 0x0001}}), VI_ERROR_TMO);
    ExpectCalls({kVendorQuery, kTimeoutQuery, {FAKE_PEEK16, kHeader, 0x20}});
}

// ---- the vendor path ------------------------------------------------------

struct VendorCase {
    const char* name;
    ViUInt32 enabled;       // the vendor attribute's value
    ViStatus queryStatus;   // what its query returns
    ViStatus vendorStatus;  // what viCVMacro returns
    bool nullList;
    std::optional<ViUInt32> count;  // none: the whole list
    bool handedOver;
};

class VendorPath : public FakeVisaFixture, public ::testing::WithParamInterface<VendorCase> {};

// The status the vendor function would return is set in each case, including those where it must
// not be called. There it differs from VI_SUCCESS_SYNC, so taking the wrong path shows in the
// return value too.
TEST_P(VendorPath, HandsTheListOnUnchangedOrRunsItHere)
{
    const VendorCase& c = GetParam();
    fakevisa_set_attribute(kCaller, VI_ATTR_CV_MACRO_EN, c.enabled, c.queryStatus);
    fakevisa_set_cvmacro_status(c.vendorStatus);
    m_list = MakeList(kHeader, fakevisa_window(), {{MACRO_OP_POKE16, 0x00, 0x4321}});
    MacroRecord* list = c.nullList ? nullptr : m_list.data();
    // Without a count of its own a case passes 2, the header and its one step.
    const ViUInt32 count = c.count.value_or(static_cast<ViUInt32>(m_list.size()));

    const ViStatus status = viMacroExt(kCaller, list, count);

    // Both paths leave at least two entries, the query and then either viCVMacro or the write.
    // Asserted before entry 1 of the log is looked at below.
    ASSERT_GE(fakevisa_call_count(), 2u);
    EXPECT_EQ(LoggedCalls()[0], kVendorQuery);
    if (c.handedOver) {
        EXPECT_EQ(status, c.vendorStatus);
        ExpectCalls({kVendorQuery, {FAKE_CV_MACRO, kCaller, count}});
        // Compares the pointer itself: the vendor function must get the caller's array, not a copy
        // of it.
        EXPECT_EQ(fakevisa_calls()[1].list, list);
        // The fake's viCVMacro runs no record, so a changed register would mean that the
        // interpreter had run the list as well.
        EXPECT_EQ(fakevisa_register16(0x00), 0);
    } else {
        EXPECT_EQ(status, VI_SUCCESS_SYNC);
        ExpectCalls({kVendorQuery, {FAKE_POKE16, kHeader, 0x00, 0x4321}});
    }
}

// Enabled means non-zero: 0x100 has a zero low byte, so cutting the attribute down to 8 bits would
// wrongly read it as disabled. A warning from the query is positive and counts as success, while a
// negative status sends the list to the interpreter although the attribute's value is 1. A null
// list or a count of 0 goes to the vendor function unchecked.
INSTANTIATE_TEST_SUITE_P(
    Lists, VendorPath,
    ::testing::Values(VendorCase{"NegativeStatusReturnedUnchanged", 1, VI_SUCCESS, VI_ERROR_IO, false, {}, true},
                      VendorCase{"SuccessReturnedUnchanged", 0x100, VI_SUCCESS, VI_SUCCESS, false, {}, true},
                      VendorCase{"WarningReturnedUnchanged", 1, VI_SUCCESS, VI_WARN_NSUP_ATTR_STATE, false, {}, true},
                      VendorCase{"NullListPassedOn", 1, VI_SUCCESS, VI_ERROR_USER_BUF, true, 5, true},
                      VendorCase{"CountZeroPassedOn", 1, VI_SUCCESS, VI_ERROR_IO, false, 0, true},
                      VendorCase{"WarningQueryCounts", 1, VI_WARN_UNKNOWN_STATUS, VI_ERROR_IO, false, {}, true},
                      VendorCase{"DisabledRunsHere", 0, VI_SUCCESS, VI_ERROR_IO, false, {}, false},
                      VendorCase{"FailedQueryRunsHere", 1, VI_ERROR_NSUP_ATTR, VI_ERROR_IO, false, {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
