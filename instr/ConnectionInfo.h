#pragma once
// Where the card is: filled by discovery, kept by the application, read
// through the module.
#include <cstdint>
#include <string>

#include "framework/Color.h"
#include "instr/CInstr.h"
#include "model/DefaultLabelFile.h"

struct ConnectionInfo {
    fw::COLORREF m_crInstr = 0;  // lamp colour: green live, dark grey non-live
    std::string m_strAddress;    // resource text of the opened card
    std::int32_t m_nSlot = -1;
    std::int32_t m_nLogicalAddr = -1;  // 10000 and more: a GPIB address
    std::int16_t m_nCardNumber = 1;
    std::uint16_t m_nIntfType = 0;
    std::string m_strLabelFile = kDefaultLabelFile;
    // The driver session's I/O time-out; the panel keeps the default.
    std::int32_t m_nTimeoutMs = kDriverTimeoutMs;
};
