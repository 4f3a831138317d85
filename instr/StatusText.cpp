/*
 * Looks a status up in one constant table and builds each kind of text from the entry found, so
 * name, words and number always come from the same row. A code missing from the table is no
 * failure: the name is then empty, and the words and the description fall back on the hexadecimal
 * number. Nothing here keeps state between calls.
 */
#include "instr/StatusText.h"

#include <cstdio>

#include "cvr7316/cvr7316.h"
#include "visa/visa.h"

namespace {

// Both pointers refer to string literals, so an entry owns nothing.
struct StatusEntry {
    ViStatus status;
    const char* name;
    const char* words;
};

// #s takes the argument as it is spelled, even if the constant is itself a macro, so the name
// column cannot differ from the code beside it.
#define CVS_STATUS(s, words)                                                                                           \
    {                                                                                                                  \
        s, #s, words                                                                                                   \
    }

// Searched from the top: if two rows had the same value, the earlier one would be used.
constexpr StatusEntry kStatuses[] = {
    CVS_STATUS(VI_SUCCESS, "success"),
    CVS_STATUS(VI_WARN_NSUP_ATTR_STATE, "the attribute state is not supported"),
    CVS_STATUS(VI_WARN_UNKNOWN_STATUS, "the status is not known"),
    CVS_STATUS(VI_ERROR_SYSTEM_ERROR, "the VISA system could not be started"),
    CVS_STATUS(VI_ERROR_INV_OBJECT, "the session is not valid"),
    CVS_STATUS(VI_ERROR_RSRC_LOCKED, "another program holds a lock on the instrument"),
    CVS_STATUS(VI_ERROR_INV_EXPR, "the search expression is not valid"),
    CVS_STATUS(VI_ERROR_RSRC_NFOUND, "resource not found"),
    CVS_STATUS(VI_ERROR_INV_RSRC_NAME, "not a valid resource name"),
    CVS_STATUS(VI_ERROR_INV_ACC_MODE, "the access mode is not valid"),
    CVS_STATUS(VI_ERROR_TMO, "the instrument did not answer in time"),
    CVS_STATUS(VI_ERROR_CLOSING_FAILED, "the session could not be closed"),
    CVS_STATUS(VI_ERROR_NSUP_ATTR, "the attribute is not supported by this instrument"),
    CVS_STATUS(VI_ERROR_ATTR_READONLY, "the attribute is read-only"),
    CVS_STATUS(VI_ERROR_ABORT, "the operation was aborted"),
    CVS_STATUS(VI_ERROR_BERR, "bus error"),
    CVS_STATUS(VI_ERROR_ALLOC, "not enough memory"),
    CVS_STATUS(VI_ERROR_IO, "input/output error"),
    CVS_STATUS(VI_ERROR_NSUP_OPER, "the operation is not supported by this instrument"),
    CVS_STATUS(VI_ERROR_RSRC_BUSY, "the instrument is busy"),
    CVS_STATUS(VI_ERROR_INV_PARAMETER, "a parameter is not valid"),
    CVS_STATUS(VI_ERROR_NIMPL_OPER, "the operation is not implemented"),
    CVS_STATUS(VI_ERROR_LIBRARY_NFOUND, "a library the VISA system needs was not found"),
    CVS_STATUS(VI_ERROR_CONN_LOST, "connection to the instrument was lost"),
    CVS_STATUS(INSTR_ERROR_STATUS, "the card reports errors"),
};

#undef CVS_STATUS

// Null for a code not in the table, so each caller tests the result before using it.
const StatusEntry* Find(ViStatus status)
{
    for (const StatusEntry& e : kStatuses)
        if (e.status == status)
            return &e;
    return nullptr;
}

}  // namespace

std::string StatusName(ViStatus status)
{
    const StatusEntry* e = Find(status);
    return e ? e->name : "";
}

std::string StatusWords(ViStatus status)
{
    const StatusEntry* e = Find(status);
    // The right-hand operand is a std::string, so either branch yields a string of its own.
    return e ? e->words : "unknown status " + StatusHex(status);
}

std::string StatusSentence(ViStatus status)
{
    std::string text = StatusWords(status);
    // Changes only a leading a-z, without regard to the locale: "bus error" becomes "Bus error".
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
        text[0] = char(text[0] - 'a' + 'A');
    return text;
}

std::string StatusHex(ViStatus status)
{
    char text[16];
    // The cast gives %X the unsigned type it requires; a negative status prints as its two's
    // complement bits, ten characters in all.
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(status));
    return text;
}

std::string StatusDescription(ViStatus status)
{
    const StatusEntry* e = Find(status);
    if (!e)
        return StatusHex(status) + " (unknown status)";
    return std::string(e->name) + " (" + StatusHex(status) + ", " + e->words + ")";
}
