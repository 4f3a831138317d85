#pragma once
// Where the card is: filled by discovery, read through the module.
#include <cstdint>
#include <string>

#include "framework/Color.h"

struct ConnectionInfo {
    fw::COLORREF crInstr = 0;        // lamp colour: green live, dark grey non-live
    std::string address;             // resource text of the opened card
    std::int32_t slot = -1;
    std::int32_t logicalAddr = -1;   // 10000 and more: a GPIB address
    std::int16_t cardNumber = 1;
    std::uint16_t intfType = 0;
    std::string labelFile = "cvr7316.lbl";
};
