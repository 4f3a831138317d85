#pragma once
// The non-live module: accepts every operation and reports no error, so the
// whole panel works without hardware.
#include "instr/CInstr.h"

class CInstrSim final : public CInstr {
public:
    void SelfTest(std::string& text) override;
    void QueryCardType(std::int16_t card, std::string& text) override;
};
