/*
 * Maps a numeric VISA status to one fixed line of English that starts with the status's symbolic
 * name. The table is a compile-time constant and the lookup only reads it, so there is no shared
 * mutable state and no set-up call to make first. The trace also depends on the wording: it takes
 * the part before the first colon as the short name of a status, so the layout of the texts
 * matters as much as their content.
 */
#include "api/StatusText.h"

#include "visa/visa.h"

namespace visasim {

// Compares the whole status value with one row after another and returns that row's text. Success
// codes, warnings and errors share the table, so the sign of the status plays no part. The pointer
// refers to a string literal: it stays valid for as long as the library is loaded, and the caller
// must neither free nor change it. Callers have to test for null before using it as a string.
const char* StatusText(ViStatus status)
{
    // Local to the function because nothing else needs the pairing of code and text.
    struct Entry {
        ViStatus status;
        // Points to a literal, so a row owns no memory and the table can be constexpr.
        const char* text;
    };
    // Each text must begin with the constant's exact name, then a colon, then the sentence.
    // StatusName in Trace.cpp cuts at the first colon, so VI_ERROR_TMO is traced as just
    // "VI_ERROR_TMO"; a text without a colon would appear there in full. A status added without a
    // row here has no text and is traced as a number. Being static constexpr, the table is not
    // rebuilt on each call and needs no initialisation at run time, so lookups from several
    // threads need no lock.
    static constexpr Entry kTexts[] = {
        {VI_SUCCESS, "VI_SUCCESS: Operation completed successfully."},
        {VI_SUCCESS_EVENT_EN, "VI_SUCCESS_EVENT_EN: Specified event is already enabled."},
        {VI_SUCCESS_EVENT_DIS, "VI_SUCCESS_EVENT_DIS: Specified event is already disabled."},
        {VI_SUCCESS_QUEUE_EMPTY, "VI_SUCCESS_QUEUE_EMPTY: The event queue was empty."},
        {VI_SUCCESS_TERM_CHAR, "VI_SUCCESS_TERM_CHAR: The read ended on the termination character."},
        {VI_SUCCESS_MAX_CNT, "VI_SUCCESS_MAX_CNT: The read filled the buffer before the end of the message."},
        {VI_SUCCESS_SYNC, "VI_SUCCESS_SYNC: The operation completed synchronously."},
        {VI_SUCCESS_QUEUE_NEMPTY, "VI_SUCCESS_QUEUE_NEMPTY: More events of the type wait in the queue."},
        {VI_SUCCESS_NESTED_SHARED, "VI_SUCCESS_NESTED_SHARED: The session now holds the shared lock once more."},
        {VI_SUCCESS_NESTED_EXCLUSIVE,
         "VI_SUCCESS_NESTED_EXCLUSIVE: The session now holds the exclusive lock once more."},
        {VI_WARN_QUEUE_OVERFLOW, "VI_WARN_QUEUE_OVERFLOW: Events were lost because the queue was full."},
        {VI_WARN_UNKNOWN_STATUS, "VI_WARN_UNKNOWN_STATUS: The status code is not known."},
        {VI_ERROR_SYSTEM_ERROR, "VI_ERROR_SYSTEM_ERROR: The VISA system could not be initialised."},
        {VI_ERROR_INV_OBJECT, "VI_ERROR_INV_OBJECT: The session or object reference is invalid."},
        {VI_ERROR_INV_EXPR, "VI_ERROR_INV_EXPR: Invalid expression for the resource search."},
        {VI_ERROR_RSRC_NFOUND, "VI_ERROR_RSRC_NFOUND: The resource is not present in the system."},
        {VI_ERROR_INV_RSRC_NAME, "VI_ERROR_INV_RSRC_NAME: Invalid resource reference."},
        {VI_ERROR_INV_ACC_MODE, "VI_ERROR_INV_ACC_MODE: Invalid access mode."},
        {VI_ERROR_TMO, "VI_ERROR_TMO: The time-out expired before the operation completed."},
        {VI_ERROR_NSUP_ATTR, "VI_ERROR_NSUP_ATTR: The attribute is not supported by this resource."},
        {VI_ERROR_NSUP_ATTR_STATE, "VI_ERROR_NSUP_ATTR_STATE: The attribute state is not supported."},
        {VI_ERROR_ATTR_READONLY, "VI_ERROR_ATTR_READONLY: The attribute is read-only."},
        {VI_ERROR_INV_EVENT, "VI_ERROR_INV_EVENT: Invalid event type."},
        {VI_ERROR_INV_MECH, "VI_ERROR_INV_MECH: Invalid event mechanism."},
        {VI_ERROR_HNDLR_NINSTALLED, "VI_ERROR_HNDLR_NINSTALLED: No handler is installed for the event."},
        {VI_ERROR_BERR, "VI_ERROR_BERR: Bus error during the transfer."},
        {VI_ERROR_IO, "VI_ERROR_IO: An I/O error occurred."},
        {VI_ERROR_CONN_LOST, "VI_ERROR_CONN_LOST: The connection for the session has been lost."},
        {VI_ERROR_NLISTENERS,
         "VI_ERROR_NLISTENERS: No listeners condition is detected (both NRFD and NDAC are deasserted)."},
        {VI_ERROR_NCIC,
         "VI_ERROR_NCIC: The interface associated with this session is not currently the controller in charge."},
        {VI_ERROR_INTF_NUM_NCONFIG, "VI_ERROR_INTF_NUM_NCONFIG: The interface type is valid but the specified "
                                    "interface number is not configured."},
        {VI_ERROR_INV_SPACE, "VI_ERROR_INV_SPACE: Invalid address space."},
        {VI_ERROR_INV_OFFSET, "VI_ERROR_INV_OFFSET: Invalid offset."},
        {VI_ERROR_INV_SIZE, "VI_ERROR_INV_SIZE: Invalid size of window."},
        {VI_ERROR_NSUP_ALIGN_OFFSET, "VI_ERROR_NSUP_ALIGN_OFFSET: The offset is not aligned for this access width."},
        {VI_ERROR_WINDOW_NMAPPED, "VI_ERROR_WINDOW_NMAPPED: No window is mapped on the session."},
        {VI_ERROR_WINDOW_MAPPED, "VI_ERROR_WINDOW_MAPPED: A window is already mapped on the session."},
        {VI_ERROR_NSUP_OPER, "VI_ERROR_NSUP_OPER: The operation is not supported by this session."},
        {VI_ERROR_USER_BUF, "VI_ERROR_USER_BUF: A buffer or pointer given to the operation is invalid."},
        {VI_ERROR_INV_PARAMETER, "VI_ERROR_INV_PARAMETER: A parameter is invalid."},
        {VI_ERROR_RSRC_LOCKED, "VI_ERROR_RSRC_LOCKED: Another session holds a lock on the resource."},
        {VI_ERROR_INV_LOCK_TYPE, "VI_ERROR_INV_LOCK_TYPE: Invalid lock type."},
        {VI_ERROR_INV_ACCESS_KEY, "VI_ERROR_INV_ACCESS_KEY: Invalid access key."},
        {VI_ERROR_SESN_NLOCKED, "VI_ERROR_SESN_NLOCKED: The session holds no lock on the resource."},
        {VI_ERROR_INV_HNDLR_REF, "VI_ERROR_INV_HNDLR_REF: The handler reference is invalid."},
        {VI_ERROR_NENABLED, "VI_ERROR_NENABLED: The session is not enabled for the event's queue."},
        {VI_ERROR_INV_FMT, "VI_ERROR_INV_FMT: Invalid format string."},
        {VI_ERROR_INV_MASK, "VI_ERROR_INV_MASK: Invalid buffer mask."},
        {VI_ERROR_INV_PROT, "VI_ERROR_INV_PROT: Invalid protocol."},
        {VI_ERROR_INV_MODE, "VI_ERROR_INV_MODE: Invalid mode."},
        {VI_ERROR_INV_WIDTH, "VI_ERROR_INV_WIDTH: Invalid data width."},
        {VI_ERROR_NSUP_WIDTH, "VI_ERROR_NSUP_WIDTH: The data width is not supported by this resource."},
        {VI_ERROR_INV_LENGTH, "VI_ERROR_INV_LENGTH: Invalid length."},
        {VI_ERROR_ALLOC, "VI_ERROR_ALLOC: The buffer cannot be made that size."},
        {VI_ERROR_ABORT, "VI_ERROR_ABORT: The operation was aborted."},
        {VI_ERROR_INV_JOB_ID, "VI_ERROR_INV_JOB_ID: No such job of the session."},
        {VI_ERROR_FILE_ACCESS, "VI_ERROR_FILE_ACCESS: The file cannot be opened."},
        {VI_ERROR_FILE_IO, "VI_ERROR_FILE_IO: The file cannot be read or written."},
    };
    // A linear scan, so the order of the rows does not affect which status is found. If one value
    // were listed twice, the first row would win and the later one would never be reached.
    for (const Entry& e : kTexts)
        if (e.status == status)
            return e.text;
    // Null rather than a generic sentence lets each caller choose its own fallback; the trace, for
    // one, prints the number instead.
    return nullptr;
}

}  // namespace visasim
