/*
 * Builds simulated instruments from one-line YAML resources and checks the replies, time-outs,
 * register values and dump text they give back. MakeDevice turns a resource into a SimDevice; the
 * two table suites replay each row against a device of its own, while the plain tests run longer
 * sequences in which every step depends on the ones before. Messages and register accesses act on
 * the same relays, so a test can change state by one path and read it back by the other. Snapshot
 * gives each relay card's closed channels, cycles, errors and resets, which FormatStateDump turns
 * into text.
 */
#include "sim/BenchParser.h"
#include "sim/SimDevice.h"
#include "sim/StateDump.h"
#include "visa/visa.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace visasim {
namespace {

// The resource is pasted in as one list item, so it must be a flow map on a single line. Only the
// first parsed resource is used.
SimDevice MakeDevice(const std::string& resourceYaml)
{
    return SimDevice(ParseBench("resources:\n  - " + resourceYaml + "\n").resources.at(0));
}

constexpr const char* kCard = "{resource: GPIB-VXI0::72::INSTR, type: r7316}";
// Slot 1 is only an identity string: it answers SYST:CTYP? but has no relays to route, and
// Snapshot leaves it out. Slots 3 and 4 are empty, so card numbers are not list positions.
constexpr const char* kBox =
    "{resource: GPIB0::9::INSTR, type: switchbox, cards: {1: \"OTHERCO,DMM100,0,1.0\", 2: r7316, 5: r7316}}";

// "1,1,...,1" for 64 channels: 127 characters.
std::string AllClosedFlags()
{
    // The first flag has no comma before it; the loop adds the other 63 at two characters each, 1
    // + 63 * 2 = 127.
    std::string flags = "1";
    for (int i = 1; i < 64; ++i)
        flags += ",1";
    return flags;
}

// A conversation: each message and the exact bytes the device answers
// ("" for none).
struct Dialogue {
    // Also becomes the test's name, so two rows must still differ once punctuation is replaced by
    // underscores.
    const char* name;
    std::string resource;
    // Order matters: relays and queued errors carry over from one message to the next within a
    // row.
    std::vector<std::pair<std::string, std::string>> exchange;
};

class SimDeviceDialogue : public testing::TestWithParam<Dialogue> {};

TEST_P(SimDeviceDialogue, Answers)
{
    SimDevice device = MakeDevice(GetParam().resource);
    for (const auto& [message, reply] : GetParam().exchange) {
        const auto result = device.Write(message);
        // Checked apart from the reply, so that a time-out cannot pass for a command that rightly
        // answers nothing.
        EXPECT_FALSE(result.timedOut) << message;
        EXPECT_EQ(result.reply, reply) << message;
    }
}

// A channel is the card number times 100 plus the relay: 510 is relay 10 of card 5, and @1(04:05)
// means 104 and 105. A list with one bad channel is refused whole, so (@101,264) leaves 101 open.
// In a message of several commands only the queries answer, joined by semicolons: close, *OPC? and
// CLOS? give "1;1". SYST:ERR? takes the oldest error off the queue, and *STB? reads 4 until the
// queue is empty. The error_on prefix ROUT:CLOS also catches the query ROUT:CLOS?, which then has
// no reply.
INSTANTIATE_TEST_SUITE_P(
    Table, SimDeviceDialogue,
    testing::Values(
        Dialogue{"identification",
                 kCard,
                 {{"*IDN?", "CORVANTA,R7316A,0,A.08.00\n"},
                  {"*idn?\n", "CORVANTA,R7316A,0,A.08.00\n"},
                  {"*TST?", "0\n"},
                  {"*OPC?", "1\n"},
                  {"*OPC", ""}}},
        Dialogue{"close, open and read back",
                 kCard,
                 {{"ROUT:CLOS (@101,105)", ""},
                  {"ROUT:CLOS? (@100:105)", "0,1,0,0,0,1\n"},
                  {"ROUTE:OPEN (@105)\n", ""},
                  {"ROUT:CLOSE? (@1(04:05))", "0,0\n"},
                  {":rout:clos (@163)", ""},
                  {"ROUT:OPEN? (@162,163)", "1,0\n"},
                  {"*RST", ""},
                  {"ROUT:CLOS? (@101,163)", "0,0\n"}}},
        Dialogue{"whole card list",
                 kCard,
                 {{"ROUT:CLOS (@1(00:63))", ""}, {"ROUT:CLOS? (@1(00:63))", AllClosedFlags() + "\n"}}},
        Dialogue{"several commands in one message", kCard, {{"ROUT:CLOS (@102);*OPC?;ROUT:CLOS? (@102)", "1;1\n"}}},
        Dialogue{"card types of a single card",
                 kCard,
                 {{"SYST:CTYP? 1\n", "CORVANTA,R7316A,0,A.08.00\n"}, {"SYST:CTYP? 2\n", "NONE\n"}}},
        Dialogue{"card types of a switchbox",
                 kBox,
                 {{"*IDN?", "CORVANTA,SWITCHBOX,0,A.01.00\n"},
                  {"SYST:CTYP? 1\n", "OTHERCO,DMM100,0,1.0\n"},
                  {"SYST:CTYP? 2\n", "CORVANTA,R7316A,0,A.08.00\n"},
                  {"SYST:CTYP? 3\n", "NONE\n"},
                  {"SYST:CTYP? 5\n", "CORVANTA,R7316A,0,A.08.00\n"}}},
        Dialogue{"switchbox routes by card number",
                 kBox,
                 {{"ROUT:CLOS (@203,510)", ""},
                  {"ROUT:CLOS? (@203,510,204)", "1,1,0\n"},
                  {"ROUT:CLOS (@103)", ""},
                  {"SYST:ERR?", "-224,\"Illegal parameter value\"\n"}}},
        Dialogue{"error queue",
                 kCard,
                 {{"SYST:ERR?", "+0,\"No error\"\n"},
                  {"BOGUS", ""},
                  {"ROUT:CLOS (@164)", ""},
                  {"ROUT:CLOS (@201)", ""},
                  {"*STB?", "4\n"},
                  {"SYST:ERR?", "-113,\"Undefined header\"\n"},
                  {"SYST:ERR?", "-224,\"Illegal parameter value\"\n"},
                  {"SYSTEM:ERROR?", "-224,\"Illegal parameter value\"\n"},
                  {"SYST:ERR?", "+0,\"No error\"\n"},
                  {"*STB?", "0\n"}}},
        Dialogue{"an illegal list moves no relay",
                 kCard,
                 {{"ROUT:CLOS (@101,264)", ""},
                  {"ROUT:CLOS? (@101)", "0\n"},
                  {"ROUT:CLOS (@1(05:03))", ""},
                  {"ROUT:CLOS 101", ""},
                  {"*CLS", ""},
                  {"*STB?", "0\n"}}},
        Dialogue{"other instrument",
                 "{resource: GPIB0::22, type: instrument, idn: \"OTHERCO,SCOPE,0,1.0\"}",
                 {{"*IDN?", "OTHERCO,SCOPE,0,1.0\n"},
                  {"SYST:CTYP? 1\n", ""},
                  {"ROUT:CLOS (@101)", ""},
                  {"SYST:ERR?", "-113,\"Undefined header\"\n"}}},
        Dialogue{"queued errors at start",
                 "{resource: VXI0::1, type: r7316, errors: [[-221, \"Settings conflict\"]]}",
                 {{"*STB?", "4\n"}, {"SYST:ERR?", "-221,\"Settings conflict\"\n"}, {"SYST:ERR?", "+0,\"No error\"\n"}}},
        Dialogue{"error_on",
                 "{resource: VXI0::1, type: r7316, error_on: {prefix: \"ROUT:CLOS\", code: -224, message: \"Illegal "
                 "parameter value\"}}",
                 {{"ROUT:CLOS (@101)", ""},
                  {"ROUT:CLOS? (@101)", ""},
                  {"ROUT:OPEN? (@101)", "1\n"},
                  {"SYST:ERR?", "-224,\"Illegal parameter value\"\n"}}},
        Dialogue{"garble one query",
                 "{resource: GPIB0::9, type: switchbox, garble: \"SYST:CTYP?\"}",
                 {{"*IDN?", "CORVANTA,SWITCHBOX,0,A.01.00\n"}, {"SYST:CTYP? 1\n", "\x94\x95\x94\x9f\n"}}},
        Dialogue{"garble all", "{resource: VXI0::1, type: r7316, garble: \"*\"}", {{"*OPC?", "\xeb\n"}}},
        Dialogue{"none",
                 "{resource: GPIB0::9, type: switchbox, none: true, cards: {1: r7316}}",
                 {{"SYST:CTYP? 1\n", "NONE\n"}}},
        Dialogue{"never_none",
                 "{resource: GPIB0::9, type: switchbox, never_none: true, cards: {1: \"A,B\"}}",
                 {{"SYST:CTYP? 7\n", "A,B\n"}}},
        Dialogue{"no_term", "{resource: VXI0::1, type: r7316, no_term: true}", {{"*OPC?", "1"}}},
        Dialogue{"reply_pad", "{resource: VXI0::1, type: r7316, reply_pad: 5}", {{"*OPC?", "1    \n"}}}),
    [](const testing::TestParamInfo<Dialogue>& info) {
        // GoogleTest takes only letters, digits and underscores in these names: "close, open and
        // read back" becomes "close__open_and_read_back".
        std::string name = info.param.name;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

TEST(SimDeviceFaults, WriteTimeOutsTakeNothing)
{
    // Two faults at once: timeout_write hits the second write only, while timeout_on hits every
    // message that starts with its prefix.
    SimDevice device = MakeDevice("{resource: VXI0::1, type: r7316, timeout_write: 2, timeout_on: \"ROUT:CLOS\"}");
    EXPECT_FALSE(device.Write("*OPC?").timedOut);
    EXPECT_TRUE(device.Write("*OPC?").timedOut);  // the second write
    EXPECT_FALSE(device.Write("*OPC?").timedOut);
    // The prefix matches although the message has leading spaces and is in lower case.
    EXPECT_TRUE(device.Write("  rout:clos (@101)").timedOut);
    EXPECT_TRUE(device.Write("ROUT:CLOS? (@101)").timedOut);    // a query with that prefix too
    EXPECT_EQ(device.Write("ROUT:OPEN? (@101)").reply, "1\n");  // the close was not carried out
}

TEST(SimDeviceFaults, StuckRelaysTakeEveryCommandAndNeverMove)
{
    // A stuck relay keeps its state at start: 103 stays open and 110 stays closed. 111 starts
    // closed too but is free to move.
    SimDevice device = MakeDevice("{resource: VXI0::1, type: r7316, stuck: [103, 110], closed: [110, 111]}");
    EXPECT_EQ(device.Write("ROUT:CLOS? (@103,110,111)").reply, "0,1,1\n");  // the state at start
    // Only 104 and 111 respond: 104 closes, 111 opens, *RST opens 104 again and the last message
    // closes it.
    for (const char* message : {"ROUT:CLOS (@103,104)", "ROUT:OPEN (@110,111)", "*RST", "ROUT:CLOS (@104)"})
        EXPECT_FALSE(device.Write(message).timedOut) << message;
    EXPECT_EQ(device.Write("ROUT:CLOS? (@103,104,110,111)").reply, "0,1,1,0\n");
    // The commands that could not move a relay queued no error, so only reading the relays back
    // shows the fault.
    EXPECT_EQ(device.Write("SYST:ERR?").reply, "+0,\"No error\"\n");
    EXPECT_EQ(device.Write("*STB?").reply, "0\n");
    // A zero word asks relays 0 to 15, channels 100 to 115, to open. 104 does; 110 does not.
    EXPECT_EQ(device.WriteRegister(0x08, 2, 0x0000), VI_SUCCESS);  // registers cannot move them either
    EXPECT_EQ(device.Write("ROUT:CLOS? (@103,110,111)").reply, "0,1,0\n");
    const auto cards = device.Snapshot();
    // Must stop the test on failure, since cards[0] is read next.
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0].closed, (std::vector<int>{110}));
    // 104 closed, opened by *RST, closed, opened by the register write; 111
    // opened and never again: the start state counts no cycle.
    EXPECT_EQ(cards[0].cycles, (std::vector<std::pair<int, std::uint32_t>>{{104, 4}, {111, 1}}));
}

TEST(SimDeviceFaults, NthReadTimesOutOnce)
{
    // Every call to ReadTimesOut counts as one read, so the third call alone reports the time-out
    // and the fourth shows that the count does not start over.
    SimDevice device = MakeDevice("{resource: VXI0::1, type: r7316, timeout_read: 3}");
    EXPECT_FALSE(device.ReadTimesOut());
    EXPECT_FALSE(device.ReadTimesOut());
    EXPECT_TRUE(device.ReadTimesOut());
    EXPECT_FALSE(device.ReadTimesOut());
}

TEST(SimDeviceQueue, OverflowKeepsTheOldestAndEndsWithOverflow)
{
    SimDevice device = MakeDevice(kCard);
    // 150 errors against a queue of 100: the front is still the first kind of error, and the last
    // place tells of the overflow.
    for (int i = 0; i < 150; ++i)
        device.Write("BOGUS");
    const auto errors = device.Snapshot().at(0).errors;
    ASSERT_EQ(errors.size(), 100u);
    EXPECT_EQ(errors.front().code, -113);
    EXPECT_EQ(errors.back(), (QueuedError{-350, "Queue overflow"}));
}

// A16 registers of the card, and how they meet the relays.
struct RegisterCase {
    // Byte offset into the card's registers, which span 0x00 to 0x3F.
    std::uint32_t offset;
    // Bytes read at once: 1, 2 or 4.
    int width;
    std::int32_t status;
    // Compared only when the status is VI_SUCCESS; the rows that fail leave it 0.
    std::uint32_t value;
};

class SimDeviceRegisterRead : public testing::TestWithParam<RegisterCase> {};

TEST_P(SimDeviceRegisterRead, Reads)
{
    SimDevice device = MakeDevice(kCard);
    // Relay n is bit n % 16 of the word at 0x08 + 2 * (n / 16). 115 and 116 lie on either side of
    // a word boundary, and 163 is relay 63: word 3 at 0x0E, bit 15, so 0x8000.
    device.Write("ROUT:CLOS (@100,115,116,163)");
    device.WriteRegister(0x10, 2, 0xABCD);
    // No row expects this value, so a read that reports success without storing anything fails the
    // test.
    std::uint32_t value = 0xDEAD;
    EXPECT_EQ(device.ReadRegister(GetParam().offset, GetParam().width, value), GetParam().status);
    if (GetParam().status == VI_SUCCESS) {
        EXPECT_EQ(value, GetParam().value);
    }
}

// A 4-byte read puts the word at the lower offset in the high half: 0x8001 from 0x08 and 0x0001
// from 0x0A make 0x80010001. The range is judged before the alignment: four bytes at 0x3E would
// end past 0x3F and give VI_ERROR_INV_OFFSET, although 0x3E is no multiple of 4 either. An offset
// that is in range and aligned but has no register, such as 0x06, gives VI_ERROR_BERR.
INSTANTIATE_TEST_SUITE_P(
    Table, SimDeviceRegisterRead,
    testing::Values(RegisterCase{0x00, 2, VI_SUCCESS, 0xFFFF},  // register-based, A16, manufacturer 0xFFF
                    RegisterCase{0x02, 2, VI_SUCCESS, 0x0228},  // model code
                    RegisterCase{0x04, 2, VI_SUCCESS, 0x000C},  // ready, passed
                    RegisterCase{0x08, 2, VI_SUCCESS, 0x8001},  // relays 0 and 15
                    RegisterCase{0x0A, 2, VI_SUCCESS, 0x0001},  // relay 16
                    RegisterCase{0x0E, 2, VI_SUCCESS, 0x8000},  // relay 63
                    RegisterCase{0x08, 4, VI_SUCCESS, 0x80010001},
                    RegisterCase{0x08, 1, VI_SUCCESS, 0x80},  // high byte first
                    RegisterCase{0x09, 1, VI_SUCCESS, 0x01}, RegisterCase{0x10, 2, VI_SUCCESS, 0xABCD},  // scratch
                    RegisterCase{0x03, 2, VI_ERROR_NSUP_ALIGN_OFFSET, 0},
                    RegisterCase{0x0A, 4, VI_ERROR_NSUP_ALIGN_OFFSET, 0}, RegisterCase{0x06, 2, VI_ERROR_BERR, 0},
                    RegisterCase{0x3E, 2, VI_ERROR_BERR, 0}, RegisterCase{0x3E, 4, VI_ERROR_INV_OFFSET, 0},
                    RegisterCase{0x40, 1, VI_ERROR_INV_OFFSET, 0}));

TEST(SimDeviceRegisters, RelayWritesSwitchAndCount)
{
    SimDevice device = MakeDevice(kCard);
    // 0x0009 has bits 0 and 3 set.
    EXPECT_EQ(device.WriteRegister(0x08, 2, 0x0009), VI_SUCCESS);  // close 100, 103
    // A one-byte write at an even offset reaches the high byte of the word, so 0x80 is bit 15,
    // relay 63.
    EXPECT_EQ(device.WriteRegister(0x0E, 1, 0x80), VI_SUCCESS);    // close 163
    // A write gives the state of all 16 relays of the word. Bit 3 is still set, so 103 does not
    // move and gains no cycle.
    EXPECT_EQ(device.WriteRegister(0x08, 2, 0x0008), VI_SUCCESS);  // open 100
    EXPECT_EQ(device.Write("ROUT:CLOS? (@100,103,163)").reply, "0,1,1\n");
    const auto state = device.Snapshot().at(0);
    EXPECT_EQ(state.closed, (std::vector<int>{103, 163}));
    // 100 closed and opened, two cycles; 103 was written as closed twice but moved once.
    EXPECT_EQ(state.cycles, (std::vector<std::pair<int, std::uint32_t>>{{100, 2}, {103, 1}, {163, 1}}));
    // Opening relays by register is no reset; only the write to 0x04 below counts as one.
    EXPECT_EQ(device.Snapshot().at(0).resets, 0u);
    EXPECT_EQ(device.WriteRegister(0x04, 2, 0x0001), VI_SUCCESS);  // reset opens all
    EXPECT_EQ(device.Snapshot().at(0).closed, std::vector<int>{});
    EXPECT_EQ(device.Snapshot().at(0).resets, 1u);
    // The write reports success even though nothing changes, so the register has to be read back
    // to show it.
    EXPECT_EQ(device.WriteRegister(0x00, 2, 0x1234), VI_SUCCESS);  // read-only, ignored
    std::uint32_t id = 0;
    device.ReadRegister(0x00, 2, id);
    EXPECT_EQ(id, 0xFFFFu);
}

TEST(SimDeviceRegisters, OtherVxiDeviceHasOnlyTheConfigurationRegisters)
{
    // 0x08 holds relays on an r7316; on this type both reading and writing there give a bus error.
    SimDevice device = MakeDevice("{resource: VXI0::16, type: vxi-device}");
    std::uint32_t value = 0;
    EXPECT_EQ(device.ReadRegister(0x00, 2, value), VI_SUCCESS);
    EXPECT_EQ(value, 0xFF00u);
    EXPECT_EQ(device.ReadRegister(0x02, 2, value), VI_SUCCESS);
    EXPECT_EQ(value, 0x0100u);
    EXPECT_EQ(device.ReadRegister(0x08, 2, value), VI_ERROR_BERR);
    EXPECT_EQ(device.WriteRegister(0x08, 2, 1), VI_ERROR_BERR);
}

TEST(StateDump, WritesTheDocumentedFormat)
{
    SimDevice card = MakeDevice(kCard);
    card.Write("ROUT:CLOS (@103,141)");
    SimDevice box = MakeDevice(kBox);
    box.Write("*RST");  // counted on every card of the box, though no relay moves
    // Closing and opening the same relay leaves the closed list empty but two cycles on the count.
    box.Write("ROUT:CLOS (@510)");
    box.Write("ROUT:OPEN (@510)");
    box.Write("BOGUS \"x\"");
    std::vector<DumpedCard> cards;
    for (auto& s : card.Snapshot())
        cards.push_back({"GPIB-VXI0::72::INSTR", s});
    // The box adds two entries, for cards 2 and 5, under the same resource name.
    for (auto& s : box.Snapshot())
        cards.push_back({"GPIB0::9::INSTR", s});
    // BOGUS was sent once, yet its error is listed under both cards of the box. Cycles are keyed
    // by full channel number, 510 and not 10.
    EXPECT_EQ(FormatStateDump(cards), "cards:\n"
                                      "  - resource: GPIB-VXI0::72::INSTR\n"
                                      "    card_number: 1\n"
                                      "    closed: [103, 141]\n"
                                      "    cycles: {103: 1, 141: 1}\n"
                                      "    errors: []\n"
                                      "    resets: 0\n"
                                      "  - resource: GPIB0::9::INSTR\n"
                                      "    card_number: 2\n"
                                      "    closed: []\n"
                                      "    cycles: {}\n"
                                      "    errors: [[-113, \"Undefined header\"]]\n"
                                      "    resets: 1\n"
                                      "  - resource: GPIB0::9::INSTR\n"
                                      "    card_number: 5\n"
                                      "    closed: []\n"
                                      "    cycles: {510: 2}\n"
                                      "    errors: [[-113, \"Undefined header\"]]\n"
                                      "    resets: 1\n");
    // With no cards the list is written in place as [], so the text is still valid YAML with a
    // list under "cards".
    EXPECT_EQ(FormatStateDump({}), "cards: []\n");
}

}  // namespace
}  // namespace visasim
