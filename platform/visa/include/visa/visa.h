/* VISA C API, written from the public VISA standard (VPP-4.3): status codes,
 * attribute identifiers and the entry points this product serves or calls. */
#ifndef CVS_VISA_VISA_H
#define CVS_VISA_VISA_H

#include "visatype.h"

#include <stdarg.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
/* Exports the entry points even when the library is built with -fvisibility=hidden. */
#define VI_API __attribute__((visibility("default")))
#else
#define VI_API
#endif

/* The standard writes negative codes as their 32-bit pattern. */
#define VI_STATUS_(x) ((ViStatus)(ViUInt32)(x))

/* Completion and warning codes */
#define VI_SUCCESS_EVENT_EN VI_STATUS_(0x3FFF0002u)
#define VI_SUCCESS_EVENT_DIS VI_STATUS_(0x3FFF0003u)
#define VI_SUCCESS_QUEUE_EMPTY VI_STATUS_(0x3FFF0004u)
/* A read that stopped at the termination character. Like the other 0x3FFF codes it is positive, so
   callers test `status < 0` for failure and not `status != VI_SUCCESS`. */
#define VI_SUCCESS_TERM_CHAR VI_STATUS_(0x3FFF0005u)
/* The read filled the caller's count, so the rest of the message may still be waiting; reading on
   until another status comes back collects it. */
#define VI_SUCCESS_MAX_CNT VI_STATUS_(0x3FFF0006u)
/* viWaitOnEvent delivered one event and at least one more of the kind asked for is still queued. */
#define VI_SUCCESS_QUEUE_NEMPTY VI_STATUS_(0x3FFF0080u)
/* The session already held the lock and now holds it once more, so it takes one more viUnlock to
   let go. */
#define VI_SUCCESS_NESTED_SHARED VI_STATUS_(0x3FFF0099u)
#define VI_SUCCESS_NESTED_EXCLUSIVE VI_STATUS_(0x3FFF009Au)
#define VI_WARN_QUEUE_OVERFLOW VI_STATUS_(0x3FFF000Cu)
#define VI_WARN_CONFIG_NLOADED VI_STATUS_(0x3FFF0077u)
#define VI_SUCCESS_DEV_NPRESENT VI_STATUS_(0x3FFF007Du)
#define VI_WARN_NULL_OBJECT VI_STATUS_(0x3FFF0082u)
/* The attribute exists but the value asked for was not taken. Being positive, this passes a
   `status < 0` test, unlike VI_ERROR_NSUP_ATTR_STATE. */
#define VI_WARN_NSUP_ATTR_STATE VI_STATUS_(0x3FFF0084u)
#define VI_WARN_UNKNOWN_STATUS VI_STATUS_(0x3FFF0085u)
/* The asynchronous call did its transfer before it returned. */
#define VI_SUCCESS_SYNC VI_STATUS_(0x3FFF009Bu)

/* Error codes */
#define VI_ERROR_SYSTEM_ERROR VI_STATUS_(0xBFFF0000u)
/* Worked through VI_STATUS_: 0xBFFF000E is 3221159950 unsigned, and as a signed 32-bit value
   -1073807346, the number seen in logs. */
#define VI_ERROR_INV_OBJECT VI_STATUS_(0xBFFF000Eu)
/* The same value under a second name, so a switch cannot have a case for both. */
#define VI_ERROR_INV_SESSION VI_ERROR_INV_OBJECT
#define VI_ERROR_RSRC_LOCKED VI_STATUS_(0xBFFF000Fu)
#define VI_ERROR_INV_EXPR VI_STATUS_(0xBFFF0010u)
#define VI_ERROR_RSRC_NFOUND VI_STATUS_(0xBFFF0011u)
#define VI_ERROR_INV_RSRC_NAME VI_STATUS_(0xBFFF0012u)
#define VI_ERROR_INV_ACC_MODE VI_STATUS_(0xBFFF0013u)
#define VI_ERROR_TMO VI_STATUS_(0xBFFF0015u)
#define VI_ERROR_CLOSING_FAILED VI_STATUS_(0xBFFF0016u)
#define VI_ERROR_NSUP_ATTR VI_STATUS_(0xBFFF001Du)
#define VI_ERROR_NSUP_ATTR_STATE VI_STATUS_(0xBFFF001Eu)
#define VI_ERROR_ATTR_READONLY VI_STATUS_(0xBFFF001Fu)
#define VI_ERROR_INV_LOCK_TYPE VI_STATUS_(0xBFFF0020u)
#define VI_ERROR_INV_ACCESS_KEY VI_STATUS_(0xBFFF0021u)
/* 0x1C stands after 0x21 here: the list is not strictly sorted, so search all of it for a value
   before adding a code. */
#define VI_ERROR_INV_JOB_ID VI_STATUS_(0xBFFF001Cu)
#define VI_ERROR_INV_EVENT VI_STATUS_(0xBFFF0026u)
#define VI_ERROR_INV_MECH VI_STATUS_(0xBFFF0027u)
#define VI_ERROR_HNDLR_NINSTALLED VI_STATUS_(0xBFFF0028u)
#define VI_ERROR_INV_HNDLR_REF VI_STATUS_(0xBFFF0029u)
#define VI_ERROR_INV_CONTEXT VI_STATUS_(0xBFFF002Au)
#define VI_ERROR_NENABLED VI_STATUS_(0xBFFF002Fu)
#define VI_ERROR_ABORT VI_STATUS_(0xBFFF0030u)
#define VI_ERROR_BERR VI_STATUS_(0xBFFF0038u)
#define VI_ERROR_ALLOC VI_STATUS_(0xBFFF003Cu)
#define VI_ERROR_INV_MASK VI_STATUS_(0xBFFF003Du)
#define VI_ERROR_IO VI_STATUS_(0xBFFF003Eu)
#define VI_ERROR_INV_FMT VI_STATUS_(0xBFFF003Fu)
#define VI_ERROR_NSUP_FMT VI_STATUS_(0xBFFF0041u)
#define VI_ERROR_INV_SPACE VI_STATUS_(0xBFFF004Eu)
#define VI_ERROR_INV_OFFSET VI_STATUS_(0xBFFF0051u)
#define VI_ERROR_INV_WIDTH VI_STATUS_(0xBFFF0052u)
#define VI_ERROR_NSUP_OFFSET VI_STATUS_(0xBFFF0054u)
/* What a peek or poke meets when viMapAddress has not been called first. VI_ERROR_WINDOW_MAPPED is
   the opposite case, a second mapping while the session's one window is still in use. */
#define VI_ERROR_WINDOW_NMAPPED VI_STATUS_(0xBFFF0057u)
#define VI_ERROR_NSUP_OPER VI_STATUS_(0xBFFF0067u)
#define VI_ERROR_NSUP_ALIGN_OFFSET VI_STATUS_(0xBFFF0070u)
#define VI_ERROR_USER_BUF VI_STATUS_(0xBFFF0071u)
#define VI_ERROR_RSRC_BUSY VI_STATUS_(0xBFFF0072u)
#define VI_ERROR_NSUP_WIDTH VI_STATUS_(0xBFFF0076u)
#define VI_ERROR_INV_PARAMETER VI_STATUS_(0xBFFF0078u)
#define VI_ERROR_INV_PROT VI_STATUS_(0xBFFF0079u)
#define VI_ERROR_INV_SIZE VI_STATUS_(0xBFFF007Bu)
#define VI_ERROR_WINDOW_MAPPED VI_STATUS_(0xBFFF0080u)
#define VI_ERROR_NIMPL_OPER VI_STATUS_(0xBFFF0081u)
#define VI_ERROR_INV_LENGTH VI_STATUS_(0xBFFF0083u)
#define VI_ERROR_INV_MODE VI_STATUS_(0xBFFF0091u)
#define VI_ERROR_SESN_NLOCKED VI_STATUS_(0xBFFF009Cu)
#define VI_ERROR_FILE_ACCESS VI_STATUS_(0xBFFF00A1u)
#define VI_ERROR_FILE_IO VI_STATUS_(0xBFFF00A2u)
#define VI_ERROR_LIBRARY_NFOUND VI_STATUS_(0xBFFF009Eu)
#define VI_ERROR_CONN_LOST VI_STATUS_(0xBFFF00A6u)
#define VI_ERROR_NLISTENERS VI_STATUS_(0xBFFF005Fu)
#define VI_ERROR_NCIC VI_STATUS_(0xBFFF0060u)
#define VI_ERROR_INTF_NUM_NCONFIG VI_STATUS_(0xBFFF00A5u)

/* Attributes, with the width of each value in comments */
#define VI_ATTR_RSRC_CLASS 0xBFFF0001u        /* ViString */
/* In this list the string attributes have ids starting 0xBFFF and the numeric ones ids starting
   0x3FFF. A string is copied into the caller's array, which needs room for 256 characters. */
#define VI_ATTR_RSRC_NAME 0xBFFF0002u         /* ViString */
#define VI_ATTR_RSRC_IMPL_VERSION 0x3FFF0003u /* ViUInt32 */
#define VI_ATTR_RSRC_LOCK_STATE 0x3FFF0004u   /* ViUInt32 */
#define VI_ATTR_MAX_QUEUE_LENGTH 0x3FFF0005u  /* ViUInt32 */
#define VI_ATTR_RD_BUF_OPER_MODE 0x3FFF002Au  /* ViUInt16 */
#define VI_ATTR_RD_BUF_SIZE 0x3FFF002Bu       /* ViUInt32 */
#define VI_ATTR_WR_BUF_OPER_MODE 0x3FFF002Du  /* ViUInt16 */
#define VI_ATTR_WR_BUF_SIZE 0x3FFF002Eu       /* ViUInt32 */
/* Elements to advance after each one in a block move: 1 walks through memory, 0 reads the same
   address each time, as a FIFO register needs. VI_ATTR_DEST_INCREMENT does the same for the
   writing side. */
#define VI_ATTR_SRC_INCREMENT 0x3FFF0040u     /* ViInt32 */
#define VI_ATTR_DEST_INCREMENT 0x3FFF0041u    /* ViInt32 */
#define VI_ATTR_EVENT_TYPE 0x3FFF4010u        /* ViEventType */
#define VI_ATTR_STATUS 0x3FFF4025u            /* ViStatus */
#define VI_ATTR_JOB_ID 0x3FFF4006u            /* ViJobId */
#define VI_ATTR_RET_COUNT_32 0x3FFF4026u      /* ViUInt32 */
#define VI_ATTR_RET_COUNT_64 0x3FFF4028u      /* ViUInt64 */
#if UINTPTR_MAX > 0xFFFFFFFFu
/* The plain name follows the pointer width: 0x3FFF4028 with an 8-byte variable on a 64-bit build,
   0x3FFF4026 with a 4-byte one otherwise. UINTPTR_MAX must be defined by this point, since an
   unknown name counts as 0 in #if and would select the 32-bit id. */
#define VI_ATTR_RET_COUNT VI_ATTR_RET_COUNT_64
#else
#define VI_ATTR_RET_COUNT VI_ATTR_RET_COUNT_32
#endif
#define VI_ATTR_BUFFER 0x3FFF4027u         /* ViBuf */
#define VI_ATTR_OPER_NAME 0xBFFF4042u      /* ViString */
/* Signed because VI_STATE_UNKNOWN is -1. */
#define VI_ATTR_GPIB_REN_STATE 0x3FFF0181u /* ViInt16 */
#define VI_ATTR_GPIB_READDR_EN 0x3FFF001Bu /* ViBoolean */
#define VI_ATTR_GPIB_UNADDR_EN 0x3FFF0184u /* ViBoolean */
#define VI_ATTR_FILE_APPEND_EN 0x3FFF0192u /* ViBoolean */
#define VI_ATTR_USER_DATA_32 0x3FFF0007u   /* ViUInt32 */
#define VI_ATTR_USER_DATA_64 0x3FFF000Au   /* ViUInt64 */
#if UINTPTR_MAX > 0xFFFFFFFFu
/* Wide enough for a pointer on either kind of build, which is the usual thing to keep here. */
#define VI_ATTR_USER_DATA VI_ATTR_USER_DATA_64
#else
#define VI_ATTR_USER_DATA VI_ATTR_USER_DATA_32
#endif
#define VI_ATTR_SEND_END_EN 0x3FFF0016u                 /* ViBoolean */
/* Has no effect on reads until VI_ATTR_TERMCHAR_EN is set as well. */
#define VI_ATTR_TERMCHAR 0x3FFF0018u                    /* ViUInt8 */
/* In milliseconds; VI_TMO_IMMEDIATE and VI_TMO_INFINITE are the two special values. */
#define VI_ATTR_TMO_VALUE 0x3FFF001Au                   /* ViUInt32 */
#define VI_ATTR_IO_PROT 0x3FFF001Cu                     /* ViUInt16 */
#define VI_ATTR_DMA_ALLOW_EN 0x3FFF001Eu                /* ViBoolean */
#define VI_ATTR_SUPPRESS_END_EN 0x3FFF0036u             /* ViBoolean */
#define VI_ATTR_TERMCHAR_EN 0x3FFF0038u                 /* ViBoolean */
#define VI_ATTR_MAINFRAME_LA 0x3FFF0070u                /* ViInt16 */
#define VI_ATTR_MANF_NAME 0xBFFF0072u                   /* ViString */
#define VI_ATTR_MODEL_NAME 0xBFFF0077u                  /* ViString */
#define VI_ATTR_VXI_LA 0x3FFF00D5u                      /* ViInt16 */
#define VI_ATTR_MANF_ID 0x3FFF00D9u                     /* ViUInt16 */
#define VI_ATTR_MEM_SPACE 0x3FFF00DEu                   /* ViUInt16 */
#define VI_ATTR_MODEL_CODE 0x3FFF00DFu                  /* ViUInt16 */
#define VI_ATTR_SLOT 0x3FFF00E8u                        /* ViInt16 */
#define VI_ATTR_INTF_INST_NAME 0xBFFF00E9u              /* ViString */
#define VI_ATTR_RSRC_SPEC_VERSION 0x3FFF0170u           /* ViUInt32 */
#define VI_ATTR_INTF_TYPE 0x3FFF0171u                   /* ViUInt16 */
#define VI_ATTR_GPIB_PRIMARY_ADDR 0x3FFF0172u           /* ViUInt16 */
/* Reads as VI_NO_SEC_ADDR when the device has no secondary address, so compare with that before
   using it as a number. */
#define VI_ATTR_GPIB_SECONDARY_ADDR 0x3FFF0173u         /* ViUInt16 */
#define VI_ATTR_RSRC_MANF_NAME 0xBFFF0174u              /* ViString */
#define VI_ATTR_RSRC_MANF_ID 0x3FFF0175u                /* ViUInt16 */
#define VI_ATTR_INTF_NUM 0x3FFF0176u                    /* ViUInt16 */
#define VI_ATTR_TRIG_ID 0x3FFF0177u                     /* ViInt16 */
#define VI_ATTR_TCPIP_ADDR 0xBFFF0195u                  /* ViString */
#define VI_ATTR_TCPIP_HOSTNAME 0xBFFF0196u              /* ViString */
#define VI_ATTR_TCPIP_PORT 0x3FFF0197u                  /* ViUInt16 */
#define VI_ATTR_TCPIP_DEVICE_NAME 0xBFFF0199u           /* ViString */
#define VI_ATTR_TCPIP_HISLIP_OVERLAP_EN 0x3FFF0300u     /* ViBoolean */
#define VI_ATTR_TCPIP_HISLIP_VERSION 0x3FFF0301u        /* ViVersion (ViUInt32) */
#define VI_ATTR_TCPIP_HISLIP_MAX_MESSAGE_KB 0x3FFF0302u /* ViUInt32 */
#define VI_ATTR_TCPIP_IS_HISLIP 0x3FFF0303u             /* ViBoolean */
#define VI_ATTR_TCPIP_NODELAY 0x3FFF019Au               /* ViBoolean */
#define VI_ATTR_TCPIP_KEEPALIVE 0x3FFF019Bu             /* ViBoolean */

/* Values of VI_ATTR_IO_PROT */
#define VI_PROT_NORMAL 1
#define VI_PROT_FDC 2
#define VI_PROT_HS488 3
/* On serial and socket sessions this makes triggers and status reads travel as IEEE 488.2 text,
   "*TRG" and "*STB?". */
#define VI_PROT_4882_STRS 4

/* I/O protocols */
#define VI_PROT_NORMAL 1
/* The same four names as above. The preprocessor accepts a repeated definition only while its
   tokens match, so a changed value has to be changed in both places. */
#define VI_PROT_FDC 2
#define VI_PROT_HS488 3
#define VI_PROT_4882_STRS 4

/* REN line control */
#define VI_GPIB_REN_DEASSERT 0
#define VI_GPIB_REN_ASSERT 1
/* The modes of viGpibControlREN are numbers for whole sequences, not bits: 1 | 2 gives 3, which is
   VI_GPIB_REN_ASSERT_ADDRESS and not a mix of the first two. */
#define VI_GPIB_REN_DEASSERT_GTL 2
#define VI_GPIB_REN_ASSERT_ADDRESS 3
#define VI_GPIB_REN_ASSERT_LLO 4
#define VI_GPIB_REN_ASSERT_ADDRESS_LLO 5
#define VI_GPIB_REN_ADDRESS_GTL 6
#define VI_STATE_ASSERTED 1
#define VI_STATE_UNASSERTED 0
#define VI_STATE_UNKNOWN (-1)

/* Triggers */
#define VI_TRIG_PROT_DEFAULT 0
#define VI_TRIG_SW (-1)

/* Block moves: data widths */
#define VI_WIDTH_8 1
/* The widths are byte counts, so elements times width gives the size of a move: 16 elements of
   VI_WIDTH_32 are 64 bytes. */
#define VI_WIDTH_16 2
#define VI_WIDTH_32 4
#define VI_WIDTH_64 8

/* Word serial commands (viVxiCommandQuery) */
#define VI_VXI_CMD16 0x0200
/* The paired modes are the OR of their halves: VI_VXI_CMD16 | VI_VXI_RESP16 is 0x0202, and
   VI_VXI_CMD32 | VI_VXI_RESP16 is 0x0402. */
#define VI_VXI_CMD16_RESP16 0x0202
#define VI_VXI_RESP16 0x0002
#define VI_VXI_CMD32 0x0400
#define VI_VXI_CMD32_RESP16 0x0402
#define VI_VXI_CMD32_RESP32 0x0404
#define VI_VXI_RESP32 0x0004

/* GPIB secondary address of a device that has none */
#define VI_NO_SEC_ADDR 0xFFFF

/* Interface types */
#define VI_INTF_GPIB 1
#define VI_INTF_VXI 2
#define VI_INTF_GPIB_VXI 3
#define VI_INTF_ASRL 4
#define VI_INTF_PXI 5
#define VI_INTF_TCPIP 6
#define VI_INTF_USB 7

/* Address spaces */
#define VI_LOCAL_SPACE 0
/* In viMove an offset in this space is a pointer in the calling process, not a bus address. */
#define VI_A16_SPACE 1
#define VI_A24_SPACE 2
#define VI_A32_SPACE 3
#define VI_A64_SPACE 4

/* Open, time-out, lock and buffer constants */
#define VI_NO_LOCK 0
#define VI_EXCLUSIVE_LOCK 1
#define VI_SHARED_LOCK 2
/* A separate bit that can be joined to a lock mode in viOpen: VI_EXCLUSIVE_LOCK | VI_LOAD_CONFIG
   is 5. */
#define VI_LOAD_CONFIG 4
#define VI_TMO_IMMEDIATE 0u
#define VI_TMO_INFINITE 0xFFFFFFFFu
/* The size callers must give description buffers such as `desc`; those calls take no length, so a
   smaller array can be overrun. */
#define VI_FIND_BUFLEN 256
/* From here to VI_IO_OUT_BUF_DISCARD each value is a bit of its own, so buffers can be combined in
   one mask: VI_READ_BUF | VI_WRITE_BUF is 3. */
#define VI_READ_BUF 1
#define VI_WRITE_BUF 2
#define VI_READ_BUF_DISCARD 4
#define VI_WRITE_BUF_DISCARD 8
#define VI_IO_IN_BUF 16
#define VI_IO_OUT_BUF 32
#define VI_IO_IN_BUF_DISCARD 64
#define VI_IO_OUT_BUF_DISCARD 128
/* Values of the two buffer mode attributes, not mask bits, although 1 and 2 are also VI_READ_BUF
   and VI_WRITE_BUF. */
#define VI_FLUSH_ON_ACCESS 1
#define VI_FLUSH_WHEN_FULL 2
#define VI_FLUSH_DISABLE 3

/* Events */
#define VI_EVENT_IO_COMPLETION 0x3FFF2009u
#define VI_EVENT_EXCEPTION 0xBFFF200Eu
#define VI_EVENT_SERVICE_REQ 0x3FFF200Bu
#define VI_ALL_ENABLED_EVENTS 0x3FFF7FFFu
/* Mechanisms are bits: VI_QUEUE | VI_HNDLR is 3 and delivers an event both ways. VI_HNDLR and
   VI_SUSPEND_HNDLR exclude each other. */
#define VI_QUEUE 1
#define VI_HNDLR 2
#define VI_SUSPEND_HNDLR 4
#define VI_ALL_MECH 0xFFFF
#define VI_ANY_HNDLR 0

/* `userHandle` is the value given to viInstallHandler. The event context belongs to the library
   and ends with the callback, so a handler must neither close it nor keep it. */
typedef ViStatus (*ViHndlr)(ViSession vi, ViEventType eventType, ViEvent event, ViAddr userHandle);
typedef ViAccessMode* ViPAccessMode;
typedef ViChar ViKeyId[VI_FIND_BUFLEN];
/* 64 bits wide on every build, so the Ex calls can reach A64 offsets even from a 32-bit program. */
typedef ViUInt64 ViBusAddress64;
typedef ViBusAddress64* ViPBusAddress64;
typedef ViUInt64* ViAUInt64;
typedef ViUInt32* ViAUInt32;
typedef ViUInt16* ViAUInt16;
typedef ViUInt8* ViAUInt8;

/* Resource manager, search and sessions */
VI_API ViStatus viOpenDefaultRM(ViPSession vi);
/* `desc` receives the first match and `retCnt` the number of all matches, so with 3 matches
   viFindNext is called twice more. The find list is an object of its own and is released with
   viClose. */
VI_API ViStatus viFindRsrc(ViSession sesn, ViConstString expr, ViPFindList vi, ViPUInt32 retCnt, ViChar desc[]);
VI_API ViStatus viFindNext(ViFindList vi, ViChar desc[]);
VI_API ViStatus viParseRsrc(ViSession rmSesn, ViConstRsrc rsrcName, ViPUInt16 intfType, ViPUInt16 intfNum);
VI_API ViStatus viParseRsrcEx(ViSession rmSesn, ViConstRsrc rsrcName, ViPUInt16 intfType, ViPUInt16 intfNum,
                              ViChar rsrcClass[], ViChar expandedUnaliasedName[], ViChar aliasIfExists[]);
/* `timeout` bounds the wait for the lock asked for in `mode`; the time-out of later I/O is
   VI_ATTR_TMO_VALUE. */
VI_API ViStatus viOpen(ViSession sesn, ViConstRsrc name, ViAccessMode mode, ViUInt32 timeout, ViPSession vi);
/* Takes sessions, find lists and event contexts alike. Closing a resource manager session also
   closes what was opened through it. */
VI_API ViStatus viClose(ViObject vi);
/* The untyped pointer hides the width from the compiler: the variable must have the type noted
   beside the attribute. A 4-byte variable passed for a ViUInt16 attribute would have only two of
   its bytes written. */
VI_API ViStatus viGetAttribute(ViObject vi, ViAttr attrName, void* attrValue);
/* The value itself is passed here, not a pointer to it as in viGetAttribute. */
VI_API ViStatus viSetAttribute(ViObject vi, ViAttr attrName, ViAttrState attrValue);
VI_API ViStatus viStatusDesc(ViObject vi, ViStatus status, ViChar desc[]);

/* Message-based I/O */
VI_API ViStatus viWrite(ViSession vi, ViConstBuf buf, ViUInt32 cnt, ViPUInt32 retCnt);
/* Adds no terminating NUL. To use the data as text, pass the buffer size less one and write the
   NUL at index `retCnt`. */
VI_API ViStatus viRead(ViSession vi, ViPBuf buf, ViUInt32 cnt, ViPUInt32 retCnt);
VI_API ViStatus viFlush(ViSession vi, ViUInt16 mask);
VI_API ViStatus viClear(ViSession vi);
/* The status byte is in the low 8 bits of the 16-bit result. */
VI_API ViStatus viReadSTB(ViSession vi, ViPUInt16 status);

VI_API ViStatus viAssertTrigger(ViSession vi, ViUInt16 protocol);
VI_API ViStatus viGpibControlREN(ViSession vi, ViUInt16 mode);
VI_API ViStatus viVxiCommandQuery(ViSession vi, ViUInt16 mode, ViUInt32 cmd, ViPUInt32 response);
/* The buffer must stay valid until the completion event for `jobId` arrives, since the transfer
   may go on after the call returns. The same holds for viWriteAsync. */
VI_API ViStatus viReadAsync(ViSession vi, ViPBuf buf, ViUInt32 cnt, ViPJobId jobId);
VI_API ViStatus viWriteAsync(ViSession vi, ViConstBuf buf, ViUInt32 cnt, ViPJobId jobId);
/* A job ended this way still gets its completion event, with VI_ERROR_ABORT as the status. */
VI_API ViStatus viTerminate(ViSession vi, ViUInt16 degree, ViJobId jobId);
/* VI_ATTR_FILE_APPEND_EN decides whether an existing file is extended or overwritten. */
VI_API ViStatus viReadToFile(ViSession vi, ViConstString filename, ViUInt32 cnt, ViPUInt32 retCnt);
VI_API ViStatus viWriteFromFile(ViSession vi, ViConstString filename, ViUInt32 cnt, ViPUInt32 retCnt);
/* Puts bytes into the formatted I/O write buffer, so they may not reach the device until that
   buffer is flushed; viWrite bypasses it. */
VI_API ViStatus viBufWrite(ViSession vi, ViConstBuf buf, ViUInt32 cnt, ViPUInt32 retCnt);
VI_API ViStatus viBufRead(ViSession vi, ViPBuf buf, ViUInt32 cnt, ViPUInt32 retCnt);
VI_API ViStatus viSetBuf(ViSession vi, ViUInt16 mask, ViUInt32 size);

/* Formatted I/O */
VI_API ViStatus viPrintf(ViSession vi, ViConstString writeFmt, ...);
/* As with any va_list, `params` cannot be used again after the call; take a va_copy first to
   format twice. */
VI_API ViStatus viVPrintf(ViSession vi, ViConstString writeFmt, va_list params);
/* There is no size argument, so `buf` must have room for the whole formatted text and its NUL. */
VI_API ViStatus viSPrintf(ViSession vi, ViPBuf buf, ViConstString writeFmt, ...);
VI_API ViStatus viVSPrintf(ViSession vi, ViPBuf buf, ViConstString writeFmt, va_list parms);
VI_API ViStatus viScanf(ViSession vi, ViConstString readFmt, ...);
VI_API ViStatus viVScanf(ViSession vi, ViConstString readFmt, va_list arglist);
VI_API ViStatus viSScanf(ViSession vi, ViConstBuf buf, ViConstString readFmt, ...);
VI_API ViStatus viVSScanf(ViSession vi, ViConstBuf buf, ViConstString readFmt, va_list arglist);
/* One argument list serves both formats, first the values to write and then the pointers to read
   into: with "CH%d?\n" and "%lf" the arguments are 3, &volts. */
VI_API ViStatus viQueryf(ViSession vi, ViConstString writeFmt, ViConstString readFmt, ...);
VI_API ViStatus viVQueryf(ViSession vi, ViConstString writeFmt, ViConstString readFmt, va_list params);

/* Locking */
VI_API ViStatus viLock(ViSession vi, ViAccessMode lockType, ViUInt32 timeout, ViConstKeyId requestedKey,
                       ViChar accessKey[]);
/* Undoes one viLock. After two successful locks by the same session the resource stays locked
   until the second unlock. */
VI_API ViStatus viUnlock(ViSession vi);

/* Events */
VI_API ViStatus viEnableEvent(ViSession vi, ViEventType eventType, ViUInt16 mechanism, ViEventFilter context);
VI_API ViStatus viDisableEvent(ViSession vi, ViEventType eventType, ViUInt16 mechanism);
VI_API ViStatus viDiscardEvents(ViSession vi, ViEventType eventType, ViUInt16 mechanism);
/* Works only for events enabled with VI_QUEUE. A context returned in `outContext` belongs to the
   caller and has to be released with viClose. */
VI_API ViStatus viWaitOnEvent(ViSession vi, ViEventType inEventType, ViUInt32 timeout, ViPEventType outEventType,
                              ViPEvent outContext);
/* Must precede viEnableEvent with VI_HNDLR, which otherwise fails with VI_ERROR_HNDLR_NINSTALLED. */
VI_API ViStatus viInstallHandler(ViSession vi, ViEventType eventType, ViHndlr handler, ViAddr userHandle);
/* The handler is found by function and `userHandle` together, so pass the same pair that was
   installed. */
VI_API ViStatus viUninstallHandler(ViSession vi, ViEventType eventType, ViHndlr handler, ViAddr userHandle);

/* Register-based I/O */
VI_API ViStatus viMapAddress(ViSession vi, ViUInt16 mapSpace, ViBusAddress mapOffset, ViBusSize mapSize,
                             ViBoolean access, ViAddr suggested, ViPAddr address);
/* Addresses obtained from the mapping must not be used for peeks and pokes after this. */
VI_API ViStatus viUnmapAddress(ViSession vi);
/* The standard declares viPeekXX and viPokeXX without a result; this
 * library returns a status as well, which portable callers ignore. */
VI_API ViStatus viPeek8(ViSession vi, ViAddr address, ViPUInt8 val8);
VI_API ViStatus viPeek16(ViSession vi, ViAddr address, ViPUInt16 val16);
VI_API ViStatus viPeek32(ViSession vi, ViAddr address, ViPUInt32 val32);
VI_API ViStatus viPoke8(ViSession vi, ViAddr address, ViUInt8 val8);
VI_API ViStatus viPoke16(ViSession vi, ViAddr address, ViUInt16 val16);
VI_API ViStatus viPoke32(ViSession vi, ViAddr address, ViUInt32 val32);
VI_API ViStatus viIn8(ViSession vi, ViUInt16 space, ViBusAddress offset, ViPUInt8 val8);
/* Takes a space and an offset and needs no mapped window, whereas viPeek16 takes an address inside
   the window viMapAddress returned. */
VI_API ViStatus viIn16(ViSession vi, ViUInt16 space, ViBusAddress offset, ViPUInt16 val16);
VI_API ViStatus viIn32(ViSession vi, ViUInt16 space, ViBusAddress offset, ViPUInt32 val32);
VI_API ViStatus viOut8(ViSession vi, ViUInt16 space, ViBusAddress offset, ViUInt8 val8);
VI_API ViStatus viOut16(ViSession vi, ViUInt16 space, ViBusAddress offset, ViUInt16 val16);
VI_API ViStatus viOut32(ViSession vi, ViUInt16 space, ViBusAddress offset, ViUInt32 val32);
VI_API ViStatus viIn64(ViSession vi, ViUInt16 space, ViBusAddress offset, ViPUInt64 val64);
VI_API ViStatus viOut64(ViSession vi, ViUInt16 space, ViBusAddress offset, ViUInt64 val64);
VI_API ViStatus viIn8Ex(ViSession vi, ViUInt16 space, ViBusAddress64 offset, ViPUInt8 val8);
VI_API ViStatus viIn16Ex(ViSession vi, ViUInt16 space, ViBusAddress64 offset, ViPUInt16 val16);
VI_API ViStatus viIn32Ex(ViSession vi, ViUInt16 space, ViBusAddress64 offset, ViPUInt32 val32);
VI_API ViStatus viIn64Ex(ViSession vi, ViUInt16 space, ViBusAddress64 offset, ViPUInt64 val64);
VI_API ViStatus viOut8Ex(ViSession vi, ViUInt16 space, ViBusAddress64 offset, ViUInt8 val8);
VI_API ViStatus viOut16Ex(ViSession vi, ViUInt16 space, ViBusAddress64 offset, ViUInt16 val16);
VI_API ViStatus viOut32Ex(ViSession vi, ViUInt16 space, ViBusAddress64 offset, ViUInt32 val32);
VI_API ViStatus viOut64Ex(ViSession vi, ViUInt16 space, ViBusAddress64 offset, ViUInt64 val64);
VI_API ViStatus viMapAddressEx(ViSession vi, ViUInt16 mapSpace, ViBusAddress64 mapOffset, ViBusSize mapSize,
                               ViBoolean access, ViAddr suggested, ViPAddr address);
VI_API ViStatus viPeek64(ViSession vi, ViAddr address, ViPUInt64 val64);
VI_API ViStatus viPoke64(ViSession vi, ViAddr address, ViUInt64 val64);
VI_API ViStatus viMoveIn8(ViSession vi, ViUInt16 space, ViBusAddress offset, ViBusSize length, ViAUInt8 buf8);
/* `length` counts elements, not bytes: 256 here fills 512 bytes of `buf16`, and 256 in viMoveIn32
   fills 1024. */
VI_API ViStatus viMoveIn16(ViSession vi, ViUInt16 space, ViBusAddress offset, ViBusSize length, ViAUInt16 buf16);
VI_API ViStatus viMoveIn32(ViSession vi, ViUInt16 space, ViBusAddress offset, ViBusSize length, ViAUInt32 buf32);
VI_API ViStatus viMoveIn64(ViSession vi, ViUInt16 space, ViBusAddress offset, ViBusSize length, ViAUInt64 buf64);
/* The array type has no const, although the buffer is the source here, so constant data needs a
   cast. */
VI_API ViStatus viMoveOut8(ViSession vi, ViUInt16 space, ViBusAddress offset, ViBusSize length, ViAUInt8 buf8);
VI_API ViStatus viMoveOut16(ViSession vi, ViUInt16 space, ViBusAddress offset, ViBusSize length, ViAUInt16 buf16);
VI_API ViStatus viMoveOut32(ViSession vi, ViUInt16 space, ViBusAddress offset, ViBusSize length, ViAUInt32 buf32);
VI_API ViStatus viMoveOut64(ViSession vi, ViUInt16 space, ViBusAddress offset, ViBusSize length, ViAUInt64 buf64);
VI_API ViStatus viMoveIn8Ex(ViSession vi, ViUInt16 space, ViBusAddress64 offset, ViBusSize length, ViAUInt8 buf8);
VI_API ViStatus viMoveIn16Ex(ViSession vi, ViUInt16 space, ViBusAddress64 offset, ViBusSize length, ViAUInt16 buf16);
VI_API ViStatus viMoveIn32Ex(ViSession vi, ViUInt16 space, ViBusAddress64 offset, ViBusSize length, ViAUInt32 buf32);
VI_API ViStatus viMoveIn64Ex(ViSession vi, ViUInt16 space, ViBusAddress64 offset, ViBusSize length, ViAUInt64 buf64);
VI_API ViStatus viMoveOut8Ex(ViSession vi, ViUInt16 space, ViBusAddress64 offset, ViBusSize length, ViAUInt8 buf8);
VI_API ViStatus viMoveOut16Ex(ViSession vi, ViUInt16 space, ViBusAddress64 offset, ViBusSize length, ViAUInt16 buf16);
VI_API ViStatus viMoveOut32Ex(ViSession vi, ViUInt16 space, ViBusAddress64 offset, ViBusSize length, ViAUInt32 buf32);
VI_API ViStatus viMoveOut64Ex(ViSession vi, ViUInt16 space, ViBusAddress64 offset, ViBusSize length, ViAUInt64 buf64);
/* `srcLength` counts elements of `srcWidth`: 8 elements of VI_WIDTH_16 move 16 bytes. */
VI_API ViStatus viMove(ViSession vi, ViUInt16 srcSpace, ViBusAddress srcOffset, ViUInt16 srcWidth, ViUInt16 destSpace,
                       ViBusAddress destOffset, ViUInt16 destWidth, ViBusSize srcLength);
VI_API ViStatus viMoveEx(ViSession vi, ViUInt16 srcSpace, ViBusAddress64 srcOffset, ViUInt16 srcWidth,
                         ViUInt16 destSpace, ViBusAddress64 destOffset, ViUInt16 destWidth, ViBusSize srcLength);

/* Vendor macro path: a VISA library that offers it says so through this
 * vendor attribute (non-zero) and runs a whole register macro list. */
#define VI_ATTR_CV_MACRO_EN 0x0FFF0016u /* ViUInt32 */
/* Vendor attribute of a resource manager session: how many sessions are
 * open in the library (resource managers, instruments and find lists). */
#define VI_ATTR_CV_OPEN_SESSIONS 0x0FFF0017u /* ViUInt32 */
/* `records` is untyped, so the compiler cannot check its layout; caller and library must agree on
   the record structure. */
VI_API ViStatus viCVMacro(ViSession vi, void* records, ViUInt32 count);

#ifdef __cplusplus
}
#endif

#endif
