/*
 * Answers the self-test and card-type queries with fixed texts, calling no driver.
 */
#include "instr/CInstrSim.h"

#include "res/Strings.h"

void CInstrSim::SelfTest(std::string& text)
{
    text = res::LoadString(res::IDS_SELF_TEST_PASSED);
}

void CInstrSim::QueryCardType(std::int16_t, std::string& text)
{
    text = "CORVANTA,R7316A,0,A.08.00";
}
