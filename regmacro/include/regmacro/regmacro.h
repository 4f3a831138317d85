/* Register macro lists for VISA sessions.
 *
 * viMacroExt runs a list of register operations (waits, 8/16/32-bit reads and
 * writes, a 16-bit read-modify-write and a 16-bit poll) on a VISA session, or
 * hands the whole list to the VISA library's own macro entry point, viCVMacro
 * (same signature as viMacroExt), when the session's attribute
 * VI_ATTR_CV_MACRO_EN reads non-zero.
 *
 * A list is an array of MacroRecord. Record 0 is a header and is never
 * executed: its `value` holds the ViSession on which the operations run.
 * Records 1 .. count-1 are the operations (MACRO_OP_* below).
 *
 * Record layout, little-endian:
 *
 *   field     32-bit build        64-bit build
 *             offset  width       offset  width
 *   opcode       0      2            0      2
 *   reserved     2      2            2      2    (not read)
 *   (padding)    -      -            4      4    (not read)
 *   address      4      4            8      8    a ViAddr inside a mapped window
 *   value        8      4           16      8    first operand, or a pointer
 *   value2      12      4           24      4    second operand (opcodes 16, 48)
 *   (padding)    -      -           28      4    (not read)
 *   size               16                  32
 *
 * The 64-bit build widens `address` and `value` so that they carry a full
 * pointer; every operand other than a pointer is read from the low bits of
 * `value` exactly as on a 32-bit build (a wait reads 32 bits, data and masks
 * their operation's width).
 */
#ifndef REGMACRO_REGMACRO_H
#define REGMACRO_REGMACRO_H

#include "visa/visatype.h"

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define REGMACRO_API __attribute__((visibility("default")))
#else
#define REGMACRO_API
#endif

/* Vendor attribute (ViUInt32): non-zero lets viMacroExt pass lists on to
 * viCVMacro. */
#ifndef VI_ATTR_CV_MACRO_EN
#define VI_ATTR_CV_MACRO_EN 0x0FFF0016u
#endif

/* Operation codes. Any other code is skipped. */
#define MACRO_OP_WAIT 1    /* value: microseconds (32-bit); sleeps value / 1000 ms */
#define MACRO_OP_POLL16 16 /* reads until (reg & value) == value2, 16 bits each */
#define MACRO_OP_POKE8 32  /* writes the low 8 bits of value */
#define MACRO_OP_POKE16 33 /* writes the low 16 bits of value */
#define MACRO_OP_POKE32 34 /* writes the low 32 bits of value */
#define MACRO_OP_RMW16 48  /* writes (reg & value) | value2, 16 bits each */
#define MACRO_OP_PEEK8 64  /* value: a ViUInt8* the register is stored through */
#define MACRO_OP_PEEK16 65 /* value: a ViUInt16* */
#define MACRO_OP_PEEK32 66 /* value: a ViUInt32* */

/* Wide enough for a pointer: 32 bits on a 32-bit build, 64 on a 64-bit one. */
#if UINTPTR_MAX > 0xFFFFFFFFu
typedef ViUInt64 MacroValue;
#else
typedef ViUInt32 MacroValue;
#endif

typedef struct MacroRecord {
    ViUInt16 opcode;
    ViUInt16 reserved;
    ViAddr address;
    MacroValue value;
    ViUInt32 value2;
} MacroRecord;

#ifdef __cplusplus
#define REGMACRO_STATIC_ASSERT_ static_assert
#else
#define REGMACRO_STATIC_ASSERT_ _Static_assert
#endif

#if UINTPTR_MAX > 0xFFFFFFFFu
REGMACRO_STATIC_ASSERT_(sizeof(MacroRecord) == 32, "64-bit MacroRecord is 32 bytes");
REGMACRO_STATIC_ASSERT_(offsetof(MacroRecord, address) == 8, "address at 8");
REGMACRO_STATIC_ASSERT_(offsetof(MacroRecord, value) == 16, "value at 16");
REGMACRO_STATIC_ASSERT_(offsetof(MacroRecord, value2) == 24, "value2 at 24");
#else
REGMACRO_STATIC_ASSERT_(sizeof(MacroRecord) == 16, "32-bit MacroRecord is 16 bytes");
REGMACRO_STATIC_ASSERT_(offsetof(MacroRecord, address) == 4, "address at 4");
REGMACRO_STATIC_ASSERT_(offsetof(MacroRecord, value) == 8, "value at 8");
REGMACRO_STATIC_ASSERT_(offsetof(MacroRecord, value2) == 12, "value2 at 12");
#endif
REGMACRO_STATIC_ASSERT_(offsetof(MacroRecord, opcode) == 0, "opcode at 0");
REGMACRO_STATIC_ASSERT_(offsetof(MacroRecord, reserved) == 2, "reserved at 2");

/* Runs records[1 .. count-1] on the session in records[0].value, or passes
 * (vi, records, count) to viCVMacro when vi's VI_ATTR_CV_MACRO_EN is set.
 *
 * Returns viCVMacro's status unchanged on the vendor path. On its own path:
 *   VI_SUCCESS_SYNC      the list ran (failed peeks and pokes are not errors)
 *   VI_ERROR_TMO         a poll did not match within the header session's
 *                        VI_ATTR_TMO_VALUE (2000 ms if unreadable); the rest of
 *                        the list is not run
 *   VI_ERROR_NSUP_OPER   no VISA library was found when this library was
 *                        loaded (whatever the count), or an operation of the
 *                        list needs a peek or poke function that library
 *                        lacks; then no record of the list is run
 *   VI_ERROR_USER_BUF    records is null and count is above 1
 * A VISA library without viGetAttribute counts as one whose vendor attribute
 * cannot be read: the list runs here, and polls are bounded by 2000 ms. */
REGMACRO_API ViStatus viMacroExt(ViSession vi, MacroRecord* records, ViUInt32 count);

#ifdef __cplusplus
}
#endif

#endif
