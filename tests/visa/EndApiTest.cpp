// END on writes and reads, several program messages in one write, block
// data, the protocol attribute, triggers and REN.
#include "VisaApiFixture.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

namespace {

// Drives simulated instruments through the VISA C calls and checks both the data and the status
// that come back. Single tests open a session, change an attribute, write and read, then close it;
// the tables run one call over several resources and modes. The file tests share a fixture that
// adds a temporary directory and a session kept open for the whole test. Counters held by an
// instrument are read before and after, so the checks rest on the difference and not on a starting
// value.
constexpr const char* kResource = "GPIB0::13::INSTR";
constexpr const char* kIdn = "OTHERCO,MESSAGES,0,1.0\n";

TEST_F(VisaApiTest, WriteWithoutEndWaitsForTheRestOfTheMessage)
{
    const ViSession vi = Open(kResource);
    ASSERT_EQ(viSetAttribute(vi, VI_ATTR_SEND_END_EN, VI_FALSE), VI_SUCCESS);
    // With END off and no line feed in the data, the instrument has to keep "*ID" and join the
    // next write to it, which makes "*IDN?".
    ASSERT_EQ(Write(vi, "*ID"), VI_SUCCESS);
    ASSERT_EQ(Write(vi, "N?"), VI_SUCCESS);
    ViStatus status = VI_SUCCESS;
    EXPECT_EQ(Read(vi, 100, status), "");
    EXPECT_EQ(status, VI_ERROR_TMO) << "no END, no line feed: the message is not complete";
    // END must be back on before the empty write, because that write carries no byte and END is
    // all it can deliver.
    ASSERT_EQ(viSetAttribute(vi, VI_ATTR_SEND_END_EN, VI_TRUE), VI_SUCCESS);
    ASSERT_EQ(Write(vi, ""), VI_SUCCESS);  // END alone ends it
    EXPECT_EQ(Read(vi, 100, status), kIdn);
    EXPECT_EQ(status, VI_SUCCESS);
    viClose(vi);
}

TEST_F(VisaApiTest, LineFeedEndsAMessageWithoutEnd)
{
    const ViSession vi = Open(kResource);
    ASSERT_EQ(viSetAttribute(vi, VI_ATTR_SEND_END_EN, VI_FALSE), VI_SUCCESS);
    // END is off for this session, so the line feed alone tells the instrument that the query is
    // complete.
    EXPECT_EQ(Query(vi, "*IDN?\n"), kIdn);
    viClose(vi);
}

TEST_F(VisaApiTest, TwoQueriesInOneWriteGiveTwoResponses)
{
    const ViSession vi = Open(kResource);
    // The line feeds split one write into two messages. Their responses stay apart and in order:
    // each read asks for 100 bytes but stops at the END of its own response.
    ASSERT_EQ(Write(vi, "*IDN?\n*OPC?\n"), VI_SUCCESS);
    ViStatus status = VI_SUCCESS;
    EXPECT_EQ(Read(vi, 100, status), kIdn);
    EXPECT_EQ(status, VI_SUCCESS) << "END of the first response";
    EXPECT_EQ(Read(vi, 100, status), "1\n");
    EXPECT_EQ(status, VI_SUCCESS);
    viClose(vi);
}

TEST_F(VisaApiTest, SuppressedEndReadsOnToTheTerminationCharacterOrTheTimeOut)
{
    const ViSession vi = Open(kResource);
    ASSERT_EQ(viSetAttribute(vi, VI_ATTR_SUPPRESS_END_EN, VI_TRUE), VI_SUCCESS);
    ASSERT_EQ(Write(vi, "*OPC?\n*OPC?\n"), VI_SUCCESS);
    ViStatus status = VI_SUCCESS;
    // Both responses run together into 4 of the 100 bytes asked for. The data is still delivered
    // although the status is a time-out.
    EXPECT_EQ(Read(vi, 100, status), "1\n1\n");
    EXPECT_EQ(status, VI_ERROR_TMO) << "END does not end the read; nothing else does";
    // The termination character is left at its VISA default, the line feed, so the same write now
    // gives a read that stops after the first "1\n".
    ASSERT_EQ(viSetAttribute(vi, VI_ATTR_TERMCHAR_EN, VI_TRUE), VI_SUCCESS);
    ASSERT_EQ(Write(vi, "*OPC?\n*OPC?\n"), VI_SUCCESS);
    EXPECT_EQ(Read(vi, 100, status), "1\n");
    EXPECT_EQ(status, VI_SUCCESS_TERM_CHAR);
    viClose(vi);
}

TEST_F(VisaApiTest, BlockDataMayHoldTerminatorsAndSeparators)
{
    const ViSession vi = Open(kResource);
    // An IEEE 488.2 definite length block: "#", then 1 for the number of count digits, then the
    // count 7, then the seven bytes a ; LF " b LF and space. That makes 3 + 7 = 10, the length
    // given here.
    const std::string block("#17a;\n\"b\n ", 10);
    ASSERT_EQ(Write(vi, "MEM:DATA " + block + "\n"), VI_SUCCESS);
    EXPECT_EQ(Query(vi, "MEM:DATA?"), block + "\n");
    // Had the instrument split the message at the semicolon or line feed inside the block, the
    // rest would have been parsed as commands and left an error here.
    EXPECT_EQ(Query(vi, "SYST:ERR?"), "+0,\"No error\"\n");
    viClose(vi);
}

struct ProtocolCase {
    const char* resource;
    ViUInt16 protocol;
    ViStatus status;
};

// The fixture is already a testing::Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class IoProtocol : public VisaApiTest, public testing::WithParamInterface<ProtocolCase> {};

TEST_P(IoProtocol, WritableWhereTheInterfaceHasIt)
{
    const ProtocolCase& c = GetParam();
    const ViSession vi = Open(c.resource);
    EXPECT_EQ(viSetAttribute(vi, VI_ATTR_IO_PROT, c.protocol), c.status);
    ViUInt16 now = 0;
    ASSERT_EQ(viGetAttribute(vi, VI_ATTR_IO_PROT, &now), VI_SUCCESS);
    // A refused value must leave the attribute alone. The session is new, so what is read back is
    // then still the normal protocol.
    EXPECT_EQ(now, c.status == VI_SUCCESS ? c.protocol : ViUInt16{VI_PROT_NORMAL});
    viClose(vi);
}

// The interface decides: HS488 is taken on GPIB and refused on GPIB-VXI, and FDC the other way
// round. 99 is no protocol at all.
INSTANTIATE_TEST_SUITE_P(Table, IoProtocol,
                         testing::Values(ProtocolCase{kResource, VI_PROT_HS488, VI_SUCCESS},
                                         ProtocolCase{kResource, VI_PROT_NORMAL, VI_SUCCESS},
                                         ProtocolCase{kResource, VI_PROT_FDC, VI_ERROR_NSUP_ATTR_STATE},
                                         ProtocolCase{"GPIB-VXI0::72::INSTR", VI_PROT_FDC, VI_SUCCESS},
                                         ProtocolCase{"GPIB-VXI0::72::INSTR", VI_PROT_HS488, VI_ERROR_NSUP_ATTR_STATE},
                                         ProtocolCase{kResource, 99, VI_ERROR_NSUP_ATTR_STATE}));

TEST_F(VisaApiTest, TriggersReachTheInstrument)
{
    const ViSession vi = Open("GPIB-VXI0::72::INSTR");
    const std::string before = Query(vi, "TRIG:COUN?");
    EXPECT_EQ(viAssertTrigger(vi, VI_TRIG_PROT_DEFAULT), VI_SUCCESS);
    ASSERT_EQ(Write(vi, "*TRG"), VI_SUCCESS);
    // One count comes from viAssertTrigger and one from "*TRG". std::stoi stops at the line feed
    // that ends the response.
    EXPECT_EQ(std::stoi(Query(vi, "TRIG:COUN?")), std::stoi(before) + 2);
    EXPECT_EQ(viAssertTrigger(vi, 5), VI_ERROR_INV_PROT);
    const ViSession registers = Open("VXI0::16::INSTR");
    // Here the session lacks the operation as a whole, which is reported differently from the bad
    // protocol above.
    EXPECT_EQ(viAssertTrigger(registers, VI_TRIG_PROT_DEFAULT), VI_ERROR_NSUP_OPER);
    viClose(vi);
    viClose(registers);
}

struct RenCase {
    const char* resource;
    ViUInt16 mode;
    ViStatus status;
};

class ControlRen : public VisaApiTest, public testing::WithParamInterface<RenCase> {};

TEST_P(ControlRen, AcceptsTheStandardModes)
{
    const ViSession vi = Open(GetParam().resource);
    EXPECT_EQ(viGpibControlREN(vi, GetParam().mode), GetParam().status);
    viClose(vi);
}

// Mode 7 lies outside the VISA modes 0 to 6 and gives a mode error, while the VXI session refuses
// even a valid mode because it lacks the operation.
INSTANTIATE_TEST_SUITE_P(Table, ControlRen,
                         testing::Values(RenCase{kResource, VI_GPIB_REN_ASSERT_ADDRESS, VI_SUCCESS},
                                         RenCase{kResource, VI_GPIB_REN_ASSERT_ADDRESS_LLO, VI_SUCCESS},
                                         RenCase{kResource, VI_GPIB_REN_ADDRESS_GTL, VI_SUCCESS},
                                         RenCase{kResource, VI_GPIB_REN_DEASSERT, VI_SUCCESS},
                                         RenCase{kResource, 7, VI_ERROR_INV_MODE},
                                         RenCase{"GPIB-VXI0::72::INSTR", VI_GPIB_REN_ASSERT, VI_SUCCESS},
                                         RenCase{"VXI0::24::INSTR", VI_GPIB_REN_ASSERT, VI_ERROR_NSUP_OPER}));

}  // namespace

namespace {

// Gives each test a directory and an open session. The base SetUp runs first and the base TearDown
// last, so the session lives entirely within the base fixture's lifetime.
class FileTransfer : public VisaApiTest {
protected:
    void SetUp() override
    {
        VisaApiTest::SetUp();
        std::string pattern = (std::filesystem::temp_directory_path() / "visa_transfer_XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so it needs a writable string, and the
        // name may be copied to m_dir only afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
        m_vi = Open(kResource);
    }
    void TearDown() override
    {
        viClose(m_vi);
        std::error_code ignored;
        // The error_code overload reports a failed removal through its argument, so TearDown goes
        // on to the base class.
        std::filesystem::remove_all(m_dir, ignored);
        VisaApiTest::TearDown();
    }
    static std::string Contents(const std::string& path)
    {
        std::ifstream in(path);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    std::string m_dir;
    // Starts as VI_NULL because TearDown runs even when SetUp stops at its ASSERT, before the
    // session is opened.
    ViSession m_vi = VI_NULL;
};

TEST_F(FileTransfer, WriteFromFileSendsTheFileAsOneMessage)
{
    const std::string path = m_dir + "/commands.txt";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before viWriteFromFile opens it.
    std::ofstream(path) << "MEM:DATA from a file\n";
    ViUInt32 sent = 0;
    ASSERT_EQ(viWriteFromFile(m_vi, path.c_str(), 1000, &sent), VI_SUCCESS);
    EXPECT_EQ(sent, 21u) << "a shorter file goes whole";
    EXPECT_EQ(Query(m_vi, "MEM:DATA?"), "from a file\n");
    // "MEM:DATA " takes 9 of the 12 bytes, which leaves "fro" as the data.
    ASSERT_EQ(viWriteFromFile(m_vi, path.c_str(), 12, &sent), VI_SUCCESS);
    EXPECT_EQ(sent, 12u);
    EXPECT_EQ(Query(m_vi, "MEM:DATA?"), "fro\n") << "the first 12 bytes, with END";
}

TEST_F(FileTransfer, ReadToFileReplacesOrAppends)
{
    const std::string path = m_dir + "/reply.txt";
    ViUInt32 got = 0;
    ASSERT_EQ(Write(m_vi, "*IDN?"), VI_SUCCESS);
    ASSERT_EQ(viReadToFile(m_vi, path.c_str(), 1000, &got), VI_SUCCESS);
    EXPECT_EQ(got, std::string(kIdn).size());
    ASSERT_EQ(Write(m_vi, "*OPC?"), VI_SUCCESS);
    ASSERT_EQ(viReadToFile(m_vi, path.c_str(), 1000, &got), VI_SUCCESS);
    EXPECT_EQ(Contents(path), "1\n");
    ASSERT_EQ(viSetAttribute(m_vi, VI_ATTR_FILE_APPEND_EN, VI_TRUE), VI_SUCCESS);
    ASSERT_EQ(Write(m_vi, "*OPC?"), VI_SUCCESS);
    // A count of 1 takes only the "1" of the response "1\n", hence the maximum count status and no
    // line feed at the end of the file.
    ASSERT_EQ(viReadToFile(m_vi, path.c_str(), 1, &got), VI_SUCCESS_MAX_CNT);
    EXPECT_EQ(Contents(path), "1\n1");
}

TEST_F(FileTransfer, FilesThatCannotBeUsedAreRefusedWithoutWaiting)
{
    const std::string fifo = m_dir + "/fifo";
    // A plain open of a FIFO for writing blocks until a reader comes, so a blocking open in
    // viReadToFile would hang the test here.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    ViUInt32 n = 0;
    EXPECT_EQ(viReadToFile(m_vi, fifo.c_str(), 10, &n), VI_ERROR_FILE_ACCESS) << "a FIFO without a reader";
    EXPECT_EQ(viReadToFile(m_vi, (m_dir + "/no/file").c_str(), 10, &n), VI_ERROR_FILE_ACCESS);
    EXPECT_EQ(viWriteFromFile(m_vi, (m_dir + "/none").c_str(), 10, &n), VI_ERROR_FILE_ACCESS);
    // A directory can be opened for reading on POSIX but not read, so the failure comes at the
    // read and has another status than a missing file.
    EXPECT_EQ(viWriteFromFile(m_vi, m_dir.c_str(), 10, &n), VI_ERROR_FILE_IO) << "a directory";
    EXPECT_EQ(viWriteFromFile(m_vi, nullptr, 10, &n), VI_ERROR_USER_BUF);
}

}  // namespace

namespace {

struct WordSerialCase {
    const char* resource;
    ViUInt16 mode;
    ViUInt32 command;
    ViStatus status;
    ViUInt32 response;
};

class WordSerial : public VisaApiTest, public testing::WithParamInterface<WordSerialCase> {};

TEST_P(WordSerial, CommandsTheDeviceKnows)
{
    const WordSerialCase& c = GetParam();
    const ViSession vi = Open(c.resource);
    // A start value that no row expects, so a response that was never stored shows up in the
    // comparison.
    ViUInt32 response = 0xDEAD;
    EXPECT_EQ(viVxiCommandQuery(vi, c.mode, c.command, &response), c.status);
    // The low four bits of the mode are set when a response is wanted: VI_VXI_CMD16_RESP16 is
    // 0x0202 and gives 2, VI_VXI_CMD16 is 0x0200 and gives 0. In this table only the first row
    // both succeeds and has a response to compare.
    if (c.status == VI_SUCCESS && (c.mode & 0x000F)) {
        EXPECT_EQ(response, c.response);
    }
    viClose(vi);
}

// Asking for a response with no command before it ends in a time-out, an unknown command in an I/O
// error, and a session without word serial support refuses even a command that is valid elsewhere.
INSTANTIATE_TEST_SUITE_P(
    Table, WordSerial,
    testing::Values(WordSerialCase{"GPIB-VXI0::72::INSTR", VI_VXI_CMD16_RESP16, 0xCFFF, VI_SUCCESS, 0},
                    WordSerialCase{"VXI0::24::INSTR", VI_VXI_CMD16, 0xFFFF, VI_SUCCESS, 0},
                    WordSerialCase{"VXI0::24::INSTR", VI_VXI_CMD16, 0xEDFF, VI_SUCCESS, 0},
                    WordSerialCase{"VXI0::24::INSTR", VI_VXI_CMD16, 0x1234, VI_ERROR_IO, 0},
                    WordSerialCase{"VXI0::24::INSTR", VI_VXI_CMD32_RESP32, 0xCFFF, VI_ERROR_IO, 0},
                    WordSerialCase{"VXI0::24::INSTR", VI_VXI_RESP16, 0, VI_ERROR_TMO, 0},
                    WordSerialCase{"VXI0::24::INSTR", 0x0777, 0, VI_ERROR_INV_MODE, 0},
                    WordSerialCase{kResource, VI_VXI_CMD16, 0xFFFF, VI_ERROR_NSUP_OPER, 0},
                    WordSerialCase{"VXI0::16::INSTR", VI_VXI_CMD16, 0xFFFF, VI_ERROR_NSUP_OPER, 0}));

TEST_F(VisaApiTest, WordSerialTriggerAndStatusByteReachTheCard)
{
    const ViSession vi = Open("GPIB-VXI0::72::INSTR");
    const int before = std::stoi(Query(vi, "TRIG:COUN?"));
    // The response pointer may be null here because this mode returns none.
    ASSERT_EQ(viVxiCommandQuery(vi, VI_VXI_CMD16, 0xEDFF, nullptr), VI_SUCCESS);
    EXPECT_EQ(std::stoi(Query(vi, "TRIG:COUN?")), before + 1);
    ASSERT_EQ(Write(vi, "BOGUS"), VI_SUCCESS);
    ViUInt32 stb = 0;
    ASSERT_EQ(viVxiCommandQuery(vi, VI_VXI_CMD16_RESP16, 0xCFFF, &stb), VI_SUCCESS);
    // Only the error bit is tested, since other bits of the status byte may be set as well.
    EXPECT_EQ(stb & 0x04, 0x04u) << "the error bit";
    // Clears the error left by "BOGUS", so that it does not stay in the instrument's status for a
    // later session.
    ASSERT_EQ(Write(vi, "*CLS"), VI_SUCCESS);
    viClose(vi);
}

}  // namespace
