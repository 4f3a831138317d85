// The C entry points: argument checks, the SCPI text of each call, and no
// exception ever crossing into the caller.
#include <cstdio>
#include <new>
#include <string>

#include "Driver.h"
#include "ReplyText.h"
#include "cvr7316/cvr7316.h"

using cvr7316::CardSession;
using cvr7316::CopyBounded;
using cvr7316::Driver;

namespace {

constexpr const char* kDriverRevision = "1.0.0";
constexpr int kIdnRevisionField = 3;  // manufacturer, model, serial, revision

// Parameters count from 1 as in the C signature: Parameter(3) gives 0xBFFC0003.
ViStatus Parameter(int n)
{
    return CVR7316_ERROR_PARAMETER1 + (n - 1);
}

// Turns exceptions into VISA statuses, since a C caller cannot catch them. Running out of memory
// keeps a status of its own.
template <class Fn>
ViStatus Guarded(Fn&& fn) noexcept
{
    try {
        return fn();
    } catch (const std::bad_alloc&) {
        return VI_ERROR_ALLOC;
    } catch (...) {
        return VI_ERROR_SYSTEM_ERROR;
    }
}

// Runs fn with the card's mutex held, so a command and the error check after it form one unit. The
// mutex is not recursive: fn must not call an entry point for the same session.
template <class Fn>
ViStatus OnCard(ViSession vi, Fn&& fn) noexcept
{
    return Guarded([&] { return Driver::Instance().With(vi, fn); });
}

// The format must hold exactly one %ld. The longest command built here, ROUT:CLOS (@-2147483648),
// takes 24 characters, well within the buffer.
std::string WithNumber(const char* format, long n)
{
    char text[64];
    std::snprintf(text, sizeof text, format, n);
    return text;
}

// A query whose reply goes, cut to size, into the caller's text.
ViStatus QueryText(CardSession& card, const std::string& command, ViChar out[])
{
    std::string reply;
    const ViStatus status = card.Query(command, reply);
    if (status < VI_SUCCESS)
        return status;
    // Copied before the error check, so the caller has the text even when INSTR_ERROR_STATUS comes
    // back. The buffer must hold CVR7316_TEXT_LEN characters.
    CopyBounded(reply, out, CVR7316_TEXT_LEN);
    return card.CheckErrors(status);
}

// Accepts null, so entry points can blank their outputs before they check them.
ViStatus ClearText(ViChar out[])
{
    if (out)
        out[0] = '\0';
    return VI_SUCCESS;
}

}  // namespace

extern "C" {

ViStatus _VI_FUNC cvr7316_init(ViRsrc resourceName, ViBoolean IDQuery, ViBoolean resetDevice, ViPSession vi)
{
    // The last parameter is checked first, because *vi is set to VI_NULL even when the resource
    // name is missing.
    if (!vi)
        return Parameter(4);
    *vi = VI_NULL;
    if (!resourceName)
        return Parameter(1);
    return Guarded(
        [&] { return Driver::Instance().Init(resourceName, IDQuery != VI_FALSE, resetDevice != VI_FALSE, *vi); });
}

ViStatus _VI_FUNC cvr7316_close(ViSession vi)
{
    // Not through OnCard: Close locks the card's mutex itself and would wait for itself forever.
    return Guarded([&] { return Driver::Instance().Close(vi); });
}

ViStatus _VI_FUNC cvr7316_reset(ViSession vi)
{
    return OnCard(vi, [](CardSession& card) { return card.CheckErrors(card.Write("*RST")); });
}

ViStatus _VI_FUNC cvr7316_timeOut(ViSession vi, ViInt32 timeOut)
{
    // This changes a VISA attribute and sends the card nothing, so no error check follows.
    return OnCard(vi, [&](CardSession& card) { return card.SetTimeout(timeOut); });
}

ViStatus _VI_FUNC cvr7316_errorQueryDetect(ViSession vi, ViBoolean errorQueryDetect)
{
    return OnCard(vi, [&](CardSession& card) {
        card.SetErrorQueryDetect(errorQueryDetect != VI_FALSE);
        return VI_SUCCESS;
    });
}

ViStatus _VI_FUNC cvr7316_routClos(ViSession vi, ViInt32 channel)
{
    // Channel 103 goes out as ROUT:CLOS (@103). With detection on, *STB? follows and shows whether
    // the card's error queue holds entries.
    return OnCard(
        vi, [&](CardSession& card) { return card.CheckErrors(card.Write(WithNumber("ROUT:CLOS (@%ld)", channel))); });
}

ViStatus _VI_FUNC cvr7316_routOpen(ViSession vi, ViInt32 channel)
{
    return OnCard(
        vi, [&](CardSession& card) { return card.CheckErrors(card.Write(WithNumber("ROUT:OPEN (@%ld)", channel))); });
}

ViStatus _VI_FUNC cvr7316_routOpenList(ViSession vi, ViString channelList)
{
    return OnCard(vi, [&](CardSession& card) {
        // Checked inside OnCard, so an unknown session is reported ahead of a bad parameter. A
        // std::string must not be built from null.
        if (!channelList)
            return Parameter(2);
        // The caller gives the bare list: 100,103 becomes ROUT:OPEN (@100,103).
        return card.CheckErrors(card.Write("ROUT:OPEN (@" + std::string(channelList) + ")"));
    });
}

ViStatus _VI_FUNC cvr7316_routClosList_Q(ViSession vi, ViString channelList, ViChar closedList[])
{
    // Blanked before the session lookup, so a failed call leaves an empty text and not an earlier
    // reply.
    ClearText(closedList);
    return OnCard(vi, [&](CardSession& card) {
        if (!channelList)
            return Parameter(2);
        if (!closedList)
            return Parameter(3);
        // The text is cut at 255 characters, which holds 128 one-digit flags and their 127 commas.
        return QueryText(card, "ROUT:CLOS? (@" + std::string(channelList) + ")", closedList);
    });
}

ViStatus _VI_FUNC cvr7316_systCtyp_Q(ViSession vi, ViInt16 cardNumber, ViChar cardType[])
{
    ClearText(cardType);
    return OnCard(vi, [&](CardSession& card) {
        if (!cardType)
            return Parameter(3);
        return QueryText(card, WithNumber("SYST:CTYP? %ld", cardNumber), cardType);
    });
}

ViStatus _VI_FUNC cvr7316_error_query(ViSession vi, ViPInt32 errorCode, ViChar errorMessage[])
{
    ClearText(errorMessage);
    // 0 also stands for an empty queue, so after a failure only the returned status tells the two
    // apart.
    if (errorCode)
        *errorCode = 0;
    return OnCard(vi, [&](CardSession& card) {
        if (!errorCode)
            return Parameter(2);
        if (!errorMessage)
            return Parameter(3);
        std::string reply;
        const ViStatus status = card.Query("SYST:ERR?", reply);
        if (status < VI_SUCCESS)
            return status;
        std::int32_t code = 0;
        std::string message;
        if (!cvr7316::ParseErrorReply(reply, code, message)) {
            // The caller gets the raw reply as the message, while *errorCode stays 0 because
            // parsing wrote to a local.
            CopyBounded(reply, errorMessage, CVR7316_TEXT_LEN);
            return CVR7316_ERROR_INV_RESPONSE;
        }
        *errorCode = code;
        CopyBounded(message, errorMessage, CVR7316_TEXT_LEN);
        // Returned without CheckErrors: with more errors still queued, it would turn a successful
        // read into INSTR_ERROR_STATUS.
        return status;
    });
}

ViStatus _VI_FUNC cvr7316_self_test(ViSession vi, ViPInt16 testResult, ViChar testMessage[])
{
    ClearText(testMessage);
    return OnCard(vi, [&](CardSession& card) {
        if (!testResult)
            return Parameter(2);
        if (!testMessage)
            return Parameter(3);
        std::int32_t result = 0;
        const ViStatus status = card.QueryInteger("*TST?", result);
        if (status < VI_SUCCESS)
            return status;
        *testResult = ViInt16(result);
        // A failed self test still returns a success status; the verdict is in testResult, where 0
        // means passed.
        CopyBounded(result == 0 ? "Self test passed" : "Self test failed", testMessage, CVR7316_TEXT_LEN);
        return status;
    });
}

ViStatus _VI_FUNC cvr7316_revision_query(ViSession vi, ViChar driverRev[], ViChar instrRev[])
{
    ClearText(driverRev);
    ClearText(instrRev);
    return OnCard(vi, [&](CardSession& card) {
        if (!driverRev)
            return Parameter(2);
        if (!instrRev)
            return Parameter(3);
        // Written before the card is asked, so the driver's revision is there even when *IDN?
        // fails.
        CopyBounded(kDriverRevision, driverRev, CVR7316_TEXT_LEN);
        std::string idn;
        const ViStatus status = card.Query("*IDN?", idn);
        if (status < VI_SUCCESS)
            return status;
        std::size_t begin = 0;
        // Each pass steps just beyond the next comma: for A,B,C,1.2 begin goes 2, 4, 6 and the
        // rest is 1.2. With fewer than three commas begin ends as npos and the revision stays
        // empty.
        for (int field = 0; field < kIdnRevisionField && begin != std::string::npos; ++field) {
            begin = idn.find(',', begin);
            if (begin != std::string::npos)
                ++begin;
        }
        std::string_view revision;
        if (begin != std::string::npos)
            revision = std::string_view(idn).substr(begin);
        CopyBounded(cvr7316::Trim(revision), instrRev, CVR7316_TEXT_LEN);
        return status;
    });
}

ViStatus _VI_FUNC cvr7316_readStatusByte_Q(ViSession vi, ViPInt16 statusByte)
{
    return OnCard(vi, [&](CardSession& card) {
        if (!statusByte)
            return Parameter(2);
        std::int32_t stb = 0;
        const ViStatus status = card.QueryInteger("*STB?", stb);
        // On failure the caller's value is left untouched.
        if (status >= VI_SUCCESS)
            *statusByte = ViInt16(stb);
        return status;
    });
}

ViStatus _VI_FUNC cvr7316_opc_Q(ViSession vi, ViPInt16 opc)
{
    return OnCard(vi, [&](CardSession& card) {
        if (!opc)
            return Parameter(2);
        std::int32_t flag = 0;
        // The card answers *OPC? once its pending operations are complete, so the session's
        // time-out has to cover the longest of them.
        const ViStatus status = card.QueryInteger("*OPC?", flag);
        if (status < VI_SUCCESS)
            return status;
        *opc = ViInt16(flag);
        return card.CheckErrors(status);
    });
}

ViStatus _VI_FUNC cvr7316_dcl(ViSession vi)
{
    // This is VISA's device clear, not a SCPI message, and its status is returned without an error
    // check.
    return OnCard(vi, [](CardSession& card) { return card.Clear(); });
}

}  // extern "C"
