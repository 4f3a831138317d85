// What the base interface and the non-live module answer, side by side: the
// non-live module differs only in SelfTest and QueryCardType.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "instr/CInstr.h"
#include "instr/CInstrSim.h"

namespace {

// One question put to both modules, with the answer expected from each written as text.
struct Answer {
    const char* operation;
    std::function<std::string(CInstr&)> ask;
    const char* base;
    const char* sim;
};

// Calls through a member pointer still dispatch virtually, so &CInstr::SelfTest reaches the
// override of the non-live module. Starting from "stale" shows that the operation sets the text
// even when the answer is empty.
std::string Text(void (CInstr::*op)(std::string&), CInstr& instr)
{
    std::string text = "stale";
    (instr.*op)(text);
    return text;
}

// Where both columns agree, the non-live module gives the same answer as the base. Changing a
// default in the base therefore shows up in both columns.
const Answer kAnswers[] = {
    {"SelfTest", [](CInstr& i) { return Text(&CInstr::SelfTest, i); }, "0", "Self Test Passed."},
    {"QueryCardType",
     [](CInstr& i) {
         std::string text = "stale";
         // Asking for card 7 shows that the non-live identity is given for a card number other
         // than the default, 1.
         i.QueryCardType(7, text);
         return text;
     },
     "", "CORVANTA,R7316A,0,A.08.00"},
    {"QueryClosedChannels", [](CInstr& i) { return Text(&CInstr::QueryClosedChannels, i); }, "", ""},
    {"QueryOpc", [](CInstr& i) { return std::to_string(i.QueryOpc()); }, "0", "0"},
    {"ReadStatusByte", [](CInstr& i) { return std::to_string(i.ReadStatusByte()); }, "0", "0"},
    {"ErrorQuery",
     [](CInstr& i) {
         // Starts at -1 so that the 0 in the answer must have been written by the call.
         std::int32_t code = -1;
         std::string message;
         i.ErrorQuery(code, message);
         return std::to_string(code) + " " + message;
     },
     "0 None", "0 None"},
    {"GetLastStatus", [](CInstr& i) { return std::to_string(i.GetLastStatus()); }, "0", "0"},
    {"GetTimeout", [](CInstr& i) { return std::to_string(i.GetTimeout()); }, "2000", "2000"},
    {"GetSlot", [](CInstr& i) { return std::to_string(i.GetSlot()); }, "-1", "-1"},
    {"GetLogicalAddress", [](CInstr& i) { return std::to_string(i.GetLogicalAddress()); }, "-1", "-1"},
    {"GetAddressText", [](CInstr& i) { return i.GetAddressText(); }, "Addr Unknown", "Addr Unknown"},
    {"GetCardNumber", [](CInstr& i) { return std::to_string(i.GetCardNumber()); }, "1", "1"},
    {"GetLabelFileName", [](CInstr& i) { return i.GetLabelFileName(); }, "cvr7316.lbl", "cvr7316.lbl"},
    {"GetInterfaceType", [](CInstr& i) { return std::to_string(i.GetInterfaceType()); }, "0", "0"},
    {"OpenChannel", [](CInstr& i) { return std::to_string(i.OpenChannel(105)); }, "0", "0"},
    {"CloseChannel", [](CInstr& i) { return std::to_string(i.CloseChannel(105)); }, "0", "0"},
    {"OpenChannelList", [](CInstr& i) { return std::to_string(i.OpenChannelList("1(00:63)")); }, "8", "8"},
    {"IsAttached", [](CInstr& i) { return std::to_string(i.IsAttached()); }, "0", "0"},
};

class ModuleDefaults : public testing::TestWithParam<Answer> {};

// Both objects are new for each case, so no answer depends on an operation asked before. `ask`
// takes a CInstr reference, which is how the rest of the program can use either module without
// knowing which it has.
TEST_P(ModuleDefaults, BaseAndNonLiveAnswers)
{
    CInstr base;
    CInstrSim sim;
    EXPECT_EQ(GetParam().ask(base), GetParam().base);
    EXPECT_EQ(GetParam().ask(sim), GetParam().sim);
}

// The operation name becomes the test name, so it must stay unique in the table and free of spaces
// and punctuation.
INSTANTIATE_TEST_SUITE_P(Operations, ModuleDefaults, testing::ValuesIn(kAnswers),
                         [](const auto& info) { return std::string(info.param.operation); });

// These operations return nothing that could be compared in the table, so it is only checked that
// they do not raise.
TEST(ModuleDefaults, NonLiveModuleNeverRaises)
{
    CInstrSim sim;
    // The calls share one block: the first to throw would end it and the ones after it would not
    // run.
    EXPECT_NO_THROW({
        sim.DeviceClear();
        sim.Close();
        sim.Reserved1();
        sim.Reserved11(5);
    });
}

}  // namespace
