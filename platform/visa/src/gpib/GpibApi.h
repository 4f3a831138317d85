// The part of linux-gpib's C library (libgpib.so.0, its "traditional" and
// IEEE 488.2 calls) that GPIB sessions use, as its documentation gives it:
// function types, status bits, error codes, configuration options and the
// time-out codes. The library is loaded at run time, so nothing here links
// against it.
#pragma once

#include <cstdint>

namespace visasim::gpib {

using Addr4882 = std::uint16_t;                 // primary address | secondary << 8
inline constexpr Addr4882 kNoAddress = 0xFFFF;  // ends an address list

// ibsta bits
inline constexpr int kErr = 1 << 15;
inline constexpr int kTimo = 1 << 14;
inline constexpr int kEnd = 1 << 13;
inline constexpr int kRem = 1 << 6;
inline constexpr int kCmpl = 1 << 8;

// iberr codes
enum IbError : int {
    EDVR = 0,   // system error (no such board, the driver)
    ECIC = 1,   // the board is not controller-in-charge
    ENOL = 2,   // no listener on the bus
    EADR = 3,   // the board is not addressed correctly
    EARG = 4,   // bad argument
    ESAC = 5,   // the board is not system controller
    EABO = 6,   // I/O aborted (time-out)
    ENEB = 7,   // no such board
    EOIP = 10,  // asynchronous I/O in progress
    ECAP = 11,  // no such capability
    EFSO = 12,  // file system error
    EBUS = 14,  // bus error
    ESTB = 15,  // serial poll queue overflow
    ESRQ = 16,  // SRQ stuck
    ETAB = 20,  // table problem (FindLstn: more listeners than room)
};

// ibconfig options
enum IbOption : int {
    IbcPAD = 0x1,
    IbcSAD = 0x2,
    IbcTMO = 0x3,
    IbcEOT = 0x4,
    IbcREADDR = 0x6,
    IbcEOSrd = 0xc,
    IbcEOSchar = 0xf,
    IbcUnAddr = 0x1b,
};

// Secondary addresses go on the bus as 0x60 + n; 0 is none.
inline constexpr int kSecondaryBase = 0x60;

// The time-out codes of ibdev and IbcTMO; TNONE waits for ever.
inline constexpr int kTimeoutNone = 0;
// Code n (1..17) lasts kTimeoutMicros[n] microseconds.
inline constexpr long long kTimeoutMicros[] = {
    0,      10,     30,      100,     300,      1000,     3000,      10000,     30000,
    100000, 300000, 1000000, 3000000, 10000000, 30000000, 100000000, 300000000, 1000000000,
};
inline constexpr int kLongestTimeout = 17;

// Entry points, with linux-gpib's own names.
using IbDev = int (*)(int board, int pad, int sad, int timeout, int sendEoi, int eos);
using IbOnl = int (*)(int ud, int online);
using IbWrt = int (*)(int ud, const void* data, long count);
using IbRd = int (*)(int ud, void* buffer, long count);
using IbRsp = int (*)(int ud, char* statusByte);
using IbClr = int (*)(int ud);
using IbTrg = int (*)(int ud);
using IbLoc = int (*)(int ud);
using IbSre = int (*)(int board, int enable);
using IbConfig = int (*)(int ud, int option, int setting);
using IbAsk = int (*)(int ud, int option, int* setting);
using IbStop = int (*)(int ud);
using FindLstnFn = void (*)(int board, const Addr4882* pads, Addr4882* found, int room);
using ThreadValue = int (*)();

}  // namespace visasim::gpib
