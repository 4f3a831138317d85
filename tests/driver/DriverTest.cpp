// The driver's entry points against the simulated card: bounded texts,
// sessions it does not know, time-outs and the card's error queue.
#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "cvr7316/cvr7316.h"
#include "visa/visa.h"

namespace {

// A driver session, closed at the end of the scope.
struct Session {
    explicit Session(const char* resource, ViBoolean reset = VI_FALSE)
    {
        // init takes a mutable character pointer, so the resource is copied into a string that can
        // hand one out.
        std::string name = resource;
        status = cvr7316_init(name.data(), VI_FALSE, reset, &vi);
    }
    // Only a session that init really opened is closed; after a failed init there is no handle to
    // give back.
    ~Session()
    {
        if (status == VI_SUCCESS)
            cvr7316_close(vi);
    }
    // A copy would hold the same handle, and both destructors would close it.
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    ViStatus status = -1;
    // Starts as a value other than VI_NULL, so InitFailure can tell that a failed init cleared the
    // handle itself.
    ViSession vi = 1234;
};

// Channels 00 to 63 of card 1. A plain array and not a const one, because the driver's list
// arguments are not const.
char kWholeCard[] = "1(00:63)";
// Twice the promised length: an overrun of up to CVR7316_TEXT_LEN characters lands in the test's
// own memory, where it can be seen.
constexpr std::size_t kCanvas = 2 * CVR7316_TEXT_LEN;

// A text call into a buffer larger than promised, pre-filled with a canary.
struct TextCall {
    const char* name;
    const char* resource;
    std::function<ViStatus(ViSession, ViChar*)> call;
};

class OutTextBounds : public testing::TestWithParam<TextCall> {};

// The text must end within the first CVR7316_TEXT_LEN characters, and the second half of the
// canvas must stay untouched.
TEST_P(OutTextBounds, NeverPastTheBuffer)
{
    Session s(GetParam().resource);
    ASSERT_EQ(s.status, VI_SUCCESS);
    char canvas[kCanvas];
    std::memset(canvas, 'Z', sizeof canvas);
    // The status is left unchecked on purpose of the bounds alone: they have to hold whether or
    // not the driver accepts the reply.
    GetParam().call(s.vi, canvas);
    // strnlen stops at the end of the canvas. If the driver wrote no terminator, the length comes
    // out as kCanvas and the next check fails, instead of the read running on.
    const std::size_t length = strnlen(canvas, sizeof canvas);
    EXPECT_LT(length, std::size_t(CVR7316_TEXT_LEN));
    EXPECT_EQ(std::string(canvas + CVR7316_TEXT_LEN, kCanvas - CVR7316_TEXT_LEN),
              std::string(kCanvas - CVR7316_TEXT_LEN, 'Z'));
}

// The address in the resource chooses how the card answers. The row names tell what each one
// provokes: 8 pads its replies, 56 has a long error message and 40 garbles.
INSTANTIATE_TEST_SUITE_P(Replies, OutTextBounds,
                         testing::Values(TextCall{"PaddedClosedList", "GPIB-VXI0::8::INSTR",
                                                  [](ViSession vi, ViChar* t) {
                                                      return cvr7316_routClosList_Q(vi, kWholeCard, t);
                                                  }},
                                         TextCall{"PaddedCardType", "GPIB-VXI0::8::INSTR",
                                                  [](ViSession vi, ViChar* t) { return cvr7316_systCtyp_Q(vi, 1, t); }},
                                         TextCall{"PaddedRevision", "GPIB-VXI0::8::INSTR",
                                                  [](ViSession vi, ViChar* t) {
                                                      // The driver's own revision goes to a separate
                                                      // buffer, so the canvas receives just the text that
                                                      // comes from the card.
                                                      char driverRev[CVR7316_TEXT_LEN];
                                                      return cvr7316_revision_query(vi, driverRev, t);
                                                  }},
                                         TextCall{"LongErrorMessage", "GPIB-VXI0::56::INSTR",
                                                  [](ViSession vi, ViChar* t) {
                                                      ViInt32 code = 0;
                                                      return cvr7316_error_query(vi, &code, t);
                                                  }},
                                         TextCall{"GarbledCardType", "GPIB-VXI0::40::INSTR",
                                                  [](ViSession vi, ViChar* t) { return cvr7316_systCtyp_Q(vi, 1, t); }},
                                         TextCall{"GarbledErrorQuery", "GPIB-VXI0::40::INSTR",
                                                  [](ViSession vi, ViChar* t) {
                                                      ViInt32 code = 0;
                                                      return cvr7316_error_query(vi, &code, t);
                                                  }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OutTextBounds, PaddedReplyKeepsItsBeginningAndLeavesNothingBehind)
{
    Session s("GPIB-VXI0::8::INSTR");
    ASSERT_EQ(s.status, VI_SUCCESS);
    char text[CVR7316_TEXT_LEN];
    ASSERT_EQ(cvr7316_systCtyp_Q(s.vi, 1, text), VI_SUCCESS);
    // rfind with position 0 can match only at the start, which makes this a prefix test; the
    // padding after the prefix is left open.
    EXPECT_EQ(std::string(text).rfind("CORVANTA,R7316A,0,A.08.00", 0), 0u);
    // The rest of the long reply was read too, so the next reply is its own.
    ASSERT_EQ(cvr7316_routClosList_Q(s.vi, kWholeCard, text), VI_SUCCESS);
    // A relay list starts with a digit and a comma. Left-over characters of the card type reply
    // would show up here instead.
    EXPECT_EQ(text[0], '0');
    EXPECT_EQ(text[1], ',');
}

// Every call that takes a session, with whatever out-arguments it needs.
struct SessionCall {
    const char* name;
    std::function<ViStatus(ViSession)> call;
};

// Supplies two full-size buffers to a call with two text results and passes its status on. It
// takes a plain function pointer, so a lambda handed to it must not capture anything.
ViStatus WithText(ViSession vi, ViStatus (*fn)(ViSession, ViChar*, ViChar*))
{
    char a[CVR7316_TEXT_LEN], b[CVR7316_TEXT_LEN];
    return fn(vi, a, b);
}

// Each entry passes valid values for everything but the session, so a refusal can only be about
// the session. An entry point added to the driver needs a row here to be covered by
// UnknownSession.
const SessionCall kSessionCalls[] = {
    {"close", cvr7316_close},
    {"reset", cvr7316_reset},
    {"timeOut", [](ViSession vi) { return cvr7316_timeOut(vi, 2000); }},
    {"errorQueryDetect", [](ViSession vi) { return cvr7316_errorQueryDetect(vi, VI_TRUE); }},
    {"routClos", [](ViSession vi) { return cvr7316_routClos(vi, 105); }},
    {"routOpen", [](ViSession vi) { return cvr7316_routOpen(vi, 105); }},
    {"routOpenList", [](ViSession vi) { return cvr7316_routOpenList(vi, kWholeCard); }},
    {"routClosList_Q",
     [](ViSession vi) {
         // The old content shows whether the driver empties the text even when it refuses the
         // session; a caller that ignores the status then reads nothing stale.
         char text[CVR7316_TEXT_LEN] = "stale";
         const ViStatus status = cvr7316_routClosList_Q(vi, kWholeCard, text);
         EXPECT_STREQ(text, "");
         return status;
     }},
    {"systCtyp_Q",
     [](ViSession vi) {
         char text[CVR7316_TEXT_LEN] = "stale";
         const ViStatus status = cvr7316_systCtyp_Q(vi, 1, text);
         EXPECT_STREQ(text, "");
         return status;
     }},
    {"error_query",
     [](ViSession vi) {
         // Both results start out wrong, so the checks below pass only if the refused call resets
         // the code to 0 and empties the text.
         ViInt32 code = 5;
         char text[CVR7316_TEXT_LEN] = "stale";
         const ViStatus status = cvr7316_error_query(vi, &code, text);
         EXPECT_EQ(code, 0);
         EXPECT_STREQ(text, "");
         return status;
     }},
    {"self_test",
     [](ViSession vi) {
         ViInt16 result = 0;
         char text[CVR7316_TEXT_LEN];
         return cvr7316_self_test(vi, &result, text);
     }},
    {"revision_query",
     [](ViSession vi) {
         return WithText(vi, [](ViSession v, ViChar* a, ViChar* b) { return cvr7316_revision_query(v, a, b); });
     }},
    {"readStatusByte_Q",
     [](ViSession vi) {
         ViInt16 stb = 0;
         return cvr7316_readStatusByte_Q(vi, &stb);
     }},
    {"opc_Q",
     [](ViSession vi) {
         ViInt16 opc = 0;
         return cvr7316_opc_Q(vi, &opc);
     }},
    {"dcl", cvr7316_dcl},
};

class UnknownSession : public testing::TestWithParam<SessionCall> {};

// Three kinds of bad handle are tried: null, a number that was not handed out, and one that was
// valid until its session closed.
TEST_P(UnknownSession, IsAnInvalidObject)
{
    EXPECT_EQ(GetParam().call(VI_NULL), VI_ERROR_INV_OBJECT);
    EXPECT_EQ(GetParam().call(0xDEADBEEFu), VI_ERROR_INV_OBJECT);
    ViSession closed = VI_NULL;
    {
        Session s("GPIB-VXI0::72::INSTR");
        ASSERT_EQ(s.status, VI_SUCCESS);
        // The handle is copied out before the scope ends, because the Session's destructor closes
        // it there.
        closed = s.vi;
    }
    EXPECT_EQ(GetParam().call(closed), VI_ERROR_INV_OBJECT);
}

INSTANTIATE_TEST_SUITE_P(EntryPoints, UnknownSession, testing::ValuesIn(kSessionCalls),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NullArguments, AreRefusedAsParameters)
{
    Session s("GPIB-VXI0::72::INSTR");
    ASSERT_EQ(s.status, VI_SUCCESS);
    char text[CVR7316_TEXT_LEN];
    ViInt32 code = 0;
    ViInt16 value = 0;
    // The codes count parameters from 1 with the session as the first, so the second parameter is
    // PARAMETER1 + 1 and the third PARAMETER1 + 2.
    const ViStatus p2 = CVR7316_ERROR_PARAMETER1 + 1;
    const ViStatus p3 = CVR7316_ERROR_PARAMETER1 + 2;
    EXPECT_EQ(cvr7316_routOpenList(s.vi, nullptr), p2);
    EXPECT_EQ(cvr7316_routClosList_Q(s.vi, nullptr, text), p2);
    EXPECT_EQ(cvr7316_routClosList_Q(s.vi, kWholeCard, nullptr), p3);
    EXPECT_EQ(cvr7316_systCtyp_Q(s.vi, 1, nullptr), p3);
    EXPECT_EQ(cvr7316_error_query(s.vi, nullptr, text), p2);
    EXPECT_EQ(cvr7316_error_query(s.vi, &code, nullptr), p3);
    EXPECT_EQ(cvr7316_self_test(s.vi, nullptr, text), p2);
    EXPECT_EQ(cvr7316_self_test(s.vi, &value, nullptr), p3);
    EXPECT_EQ(cvr7316_readStatusByte_Q(s.vi, nullptr), p2);
    EXPECT_EQ(cvr7316_opc_Q(s.vi, nullptr), p2);
    // Not a null pointer but an out-of-range value: a negative time-out is refused under the same
    // parameter numbering.
    EXPECT_EQ(cvr7316_timeOut(s.vi, -1), p2);
    // init has no session argument, so its resource name is itself parameter 1.
    EXPECT_EQ(cvr7316_init(nullptr, VI_FALSE, VI_FALSE, &s.vi), CVR7316_ERROR_PARAMETER1);
}

class InitFailure : public testing::TestWithParam<const char*> {};

TEST_P(InitFailure, LeavesNoSession)
{
    Session s(GetParam());
    // VISA errors are negative and warnings positive, so this accepts any error code but no
    // warning.
    EXPECT_LT(s.status, VI_SUCCESS);
    EXPECT_EQ(s.vi, VI_NULL);
}

INSTANTIATE_TEST_SUITE_P(Resources, InitFailure,
                         testing::Values("GPIB-VXI0::32::INSTR", "GPIB-VXI0::99::INSTR", "NOT A RESOURCE", ""));

TEST(Init, IdQueryAndResetOnTheCard)
{
    {
        // An earlier session closes channel 5 of card 1, so that the reset below has a relay to
        // open if the card keeps its state between sessions.
        Session s("GPIB-VXI0::72::INSTR");
        ASSERT_EQ(s.status, VI_SUCCESS);
        ASSERT_EQ(cvr7316_routClos(s.vi, 105), VI_SUCCESS);
    }
    char name[] = "GPIB-VXI0::72::INSTR";
    ViSession vi = VI_NULL;
    // The first VI_TRUE asks for the identity query, the second for the reset.
    ASSERT_EQ(cvr7316_init(name, VI_TRUE, VI_TRUE, &vi), VI_SUCCESS);
    char text[CVR7316_TEXT_LEN];
    ASSERT_EQ(cvr7316_routClosList_Q(vi, kWholeCard, text), VI_SUCCESS);
    // The list reads "0,0,0,...", one digit and one comma per channel, so channel n stands at
    // index 2 * n. Channel 105 is number 5 of card 1, at index 10.
    EXPECT_EQ(text[2 * 5], '0') << "reset opened every relay";
    char driverRev[CVR7316_TEXT_LEN], instrRev[CVR7316_TEXT_LEN];
    ASSERT_EQ(cvr7316_revision_query(vi, driverRev, instrRev), VI_SUCCESS);
    EXPECT_STREQ(instrRev, "A.08.00");
    EXPECT_EQ(cvr7316_close(vi), VI_SUCCESS);
    // The first close has retired the handle, so closing again is refused like any unknown
    // session.
    EXPECT_EQ(cvr7316_close(vi), VI_ERROR_INV_OBJECT);
}

TEST(Replies, SelfTestAndErrorQueueInOrder)
{
    Session s("GPIB-VXI0::48::INSTR");
    ASSERT_EQ(s.status, VI_SUCCESS);
    // Neither a pass nor a likely result, so the 0 checked below must have been written by the
    // call.
    ViInt16 result = -5;
    char text[CVR7316_TEXT_LEN];
    ASSERT_EQ(cvr7316_self_test(s.vi, &result, text), VI_SUCCESS);
    EXPECT_EQ(result, 0);
    EXPECT_STREQ(text, "Self test passed");

    // Errors come out in this order, one per query. Once the queue is empty, the query still
    // succeeds and reports code 0.
    const std::pair<ViInt32, std::string> expected[] = {
        {-221, "Settings conflict"}, {-222, "Data out of range"}, {0, "No error"}};
    for (const auto& [code, message] : expected) {
        ViInt32 got = 99;
        ASSERT_EQ(cvr7316_error_query(s.vi, &got, text), VI_SUCCESS);
        EXPECT_EQ(got, code);
        EXPECT_EQ(text, message);
    }
}

TEST(TimeOut, SurfacesAndLeavesTheSessionUsable)
{
    Session s("GPIB-VXI0::16::INSTR");
    ASSERT_EQ(s.status, VI_SUCCESS);
    // With detection on, a relay call also reports queued errors. The time-out must still come
    // back as VI_ERROR_TMO, and the final routOpen succeeds only if nothing is left in the queue.
    ASSERT_EQ(cvr7316_errorQueryDetect(s.vi, VI_TRUE), VI_SUCCESS);
    EXPECT_EQ(cvr7316_routClos(s.vi, 105), VI_ERROR_TMO);
    // The device clear comes between the time-out and the next command, and the same session is
    // then used again without a new init.
    EXPECT_EQ(cvr7316_dcl(s.vi), VI_SUCCESS);
    EXPECT_EQ(cvr7316_routOpen(s.vi, 105), VI_SUCCESS);
}

TEST(ErrorQueryDetect, ReportsQueuedErrorsWithoutTakingThem)
{
    Session s("GPIB-VXI0::24::INSTR");
    ASSERT_EQ(s.status, VI_SUCCESS);
    // The card has an error to report, yet the call succeeds, because init leaves detection
    // switched off.
    EXPECT_EQ(cvr7316_routClos(s.vi, 105), VI_SUCCESS) << "detection is off after init";
    ASSERT_EQ(cvr7316_errorQueryDetect(s.vi, VI_TRUE), VI_SUCCESS);
    EXPECT_EQ(cvr7316_routClos(s.vi, 106), INSTR_ERROR_STATUS);
    // Detection only looks at the queue. Since nothing has read the error yet, the next call fails
    // as well.
    EXPECT_EQ(cvr7316_routOpen(s.vi, 106), INSTR_ERROR_STATUS) << "still queued";

    ViInt16 stb = 0;
    ASSERT_EQ(cvr7316_readStatusByte_Q(s.vi, &stb), VI_SUCCESS);
    // The bit of value 4 in the status byte is set while the error queue holds entries.
    EXPECT_NE(stb & 4, 0);
    char text[CVR7316_TEXT_LEN];
    ViInt32 code = 0;
    // Two entries are waiting. Had the failing calls above consumed any, the second pass would
    // already get code 0.
    for (int n = 0; n < 2; ++n) {
        ASSERT_EQ(cvr7316_error_query(s.vi, &code, text), VI_SUCCESS);
        EXPECT_EQ(code, -224);
        EXPECT_STREQ(text, "Illegal parameter value");
    }
    ASSERT_EQ(cvr7316_error_query(s.vi, &code, text), VI_SUCCESS);
    EXPECT_EQ(code, 0);
    // The same call that failed above now succeeds, as the queue has been read empty.
    EXPECT_EQ(cvr7316_routOpen(s.vi, 106), VI_SUCCESS);
}

// A query is a write followed by a read. If the two threads' pairs interleaved, one thread would
// get the other's reply, and the two replies differ in both content and length.
TEST(Sessions, OneSessionSharedByThreadsKeepsEachReplyWithItsQuery)
{
    Session s("GPIB-VXI0::72::INSTR");
    ASSERT_EQ(s.status, VI_SUCCESS);
    ASSERT_EQ(cvr7316_errorQueryDetect(s.vi, VI_TRUE), VI_SUCCESS);
    // Each counter is changed by one thread only and read after the join, so plain integers are
    // enough.
    int wrongCardType = 0;
    int wrongList = 0;
    std::thread other([&] {
        char text[CVR7316_TEXT_LEN];
        for (int n = 0; n < 300; ++n)
            if (cvr7316_systCtyp_Q(s.vi, 1, text) != VI_SUCCESS || std::strcmp(text, "CORVANTA,R7316A,0,A.08.00") != 0)
                ++wrongCardType;
    });
    char text[CVR7316_TEXT_LEN];
    // 64 digits and 63 commas make 127 characters, so a cut or mixed-up list is noticed by its
    // length.
    for (int n = 0; n < 300; ++n)
        if (cvr7316_routClosList_Q(s.vi, kWholeCard, text) != VI_SUCCESS || std::strlen(text) != 127)
            ++wrongList;
    // Needed before wrongCardType is read, and before the thread object goes out of scope while
    // still joinable.
    other.join();
    EXPECT_EQ(wrongCardType, 0);
    EXPECT_EQ(wrongList, 0);
}

}  // namespace
