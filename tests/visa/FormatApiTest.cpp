// Formatted and buffered I/O on a session: what reaches the instrument and
// when, and what the caller reads back.
#include "VisaApiFixture.h"

#include <cstdint>
#include <array>
#include <cstring>

namespace {

constexpr const char* kResource = "GPIB0::14::INSTR";

// Gives each test its own session on kResource. The base class is set up before the session opens
// and torn down after it closes, so the session never outlives what the base provides.
class FormatIo : public VisaApiTest {
protected:
    void SetUp() override
    {
        VisaApiTest::SetUp();
        m_vi = Open(kResource);
    }
    void TearDown() override
    {
        viClose(m_vi);
        VisaApiTest::TearDown();
    }
    // Reads back what the instrument stored. "%t" takes the response to its end, line feed
    // included, which is why the expected texts end in "\n". The question passes through the
    // session's write buffer, so text still pending there would go out ahead of it.
    std::string Stored()
    {
        char text[256] = "";
        EXPECT_EQ(viQueryf(m_vi, "MEM:DATA?\n", "%t", text), VI_SUCCESS);
        return text;
    }
    ViSession m_vi = VI_NULL;
};

TEST_F(FormatIo, PrintfWaitsForItsLineFeedOrAFlush)
{
    ASSERT_EQ(viPrintf(m_vi, "MEM:DATA %d,%.1f\n", 1, 0.5), VI_SUCCESS);
    EXPECT_EQ(Stored(), "1,0.5\n");
    ASSERT_EQ(viPrintf(m_vi, "MEM:DATA %d,%s", 5, "x"), VI_SUCCESS);
    // Query is used here instead of Stored, whose viQueryf would push the waiting "MEM:DATA 5,x"
    // out of the write buffer and spoil the check.
    EXPECT_EQ(Query(m_vi, "MEM:DATA?"), "1,0.5\n") << "still in the write buffer";
    ASSERT_EQ(viFlush(m_vi, VI_WRITE_BUF), VI_SUCCESS);
    EXPECT_EQ(Stored(), "5,x\n");
}

TEST_F(FormatIo, FullBufferGoesOutWithoutEnd)
{
    // "MEM:DATA abcdefghij" is 19 characters, so a 4-byte buffer fills several times before
    // viFlush sends the remainder. If a full buffer went out with an end indication, the
    // instrument would take each piece for a separate message.
    ASSERT_EQ(viSetBuf(m_vi, VI_WRITE_BUF, 4), VI_SUCCESS);
    ViUInt32 size = 0;
    EXPECT_EQ(viGetAttribute(m_vi, VI_ATTR_WR_BUF_SIZE, &size), VI_SUCCESS);
    EXPECT_EQ(size, 4u);
    ASSERT_EQ(viPrintf(m_vi, "MEM:DATA %s", "abcdefghij"), VI_SUCCESS);
    ASSERT_EQ(viFlush(m_vi, VI_WRITE_BUF), VI_SUCCESS);
    EXPECT_EQ(Stored(), "abcdefghij\n") << "the pieces made one message";
}

TEST_F(FormatIo, FlushOnAccessSendsAtTheEndOfEachCall)
{
    // In this mode neither a line feed in the format nor a viFlush call is needed: the end of
    // viPrintf sends the text.
    ASSERT_EQ(viSetAttribute(m_vi, VI_ATTR_WR_BUF_OPER_MODE, VI_FLUSH_ON_ACCESS), VI_SUCCESS);
    ASSERT_EQ(viPrintf(m_vi, "MEM:DATA %d", 7), VI_SUCCESS);
    EXPECT_EQ(Stored(), "7\n");
    // The attribute itself is supported but this value is not one the write buffer accepts, hence
    // the status about the attribute's state.
    EXPECT_EQ(viSetAttribute(m_vi, VI_ATTR_WR_BUF_OPER_MODE, VI_FLUSH_DISABLE), VI_ERROR_NSUP_ATTR_STATE);
}

TEST_F(FormatIo, ScanfReadsOneResponseAndDropsItsLineFeed)
{
    char word[64] = "";
    ASSERT_EQ(viPrintf(m_vi, "*IDN?\n"), VI_SUCCESS);
    // "%s" stops at the line feed without storing it. The viQueryf below would fail to read its
    // number if that line feed were still taken for a response of its own.
    ASSERT_EQ(viScanf(m_vi, "%s", word), VI_SUCCESS);
    EXPECT_STREQ(word, "OTHERCO,FORMATS,0,1.0");
    int opc = 0;
    ASSERT_EQ(viQueryf(m_vi, "*OPC?\n", "%d", &opc), VI_SUCCESS);
    EXPECT_EQ(opc, 1) << "the first response's line feed did not stand in the way";
    int missing = -1;
    EXPECT_EQ(viScanf(m_vi, "%d", &missing), VI_ERROR_TMO) << "no response is waiting";
}

TEST_F(FormatIo, QueryfWithNumbersAndArrays)
{
    // "%,3d" takes a pointer to three integers and "%@3f" forces the exponent form, so the stored
    // text is "4,-5,6 1.250000E+00". The temporary array lives until the end of the full
    // expression, which covers the call.
    ASSERT_EQ(viPrintf(m_vi, "MEM:DATA %,3d %@3f\n", std::array<int, 3>{4, -5, 6}.data(), 1.25), VI_SUCCESS);
    std::int32_t values[3] = {};
    double real = 0;
    ASSERT_EQ(viQueryf(m_vi, "MEM:DATA?\n", "%,3d %lf", values, &real), VI_SUCCESS);
    EXPECT_EQ(values[1], -5);
    EXPECT_DOUBLE_EQ(real, 1.25);
}

TEST_F(FormatIo, BinaryBlocksRoundTrip)
{
    const std::int16_t sent[] = {1, 10, 59, 2570, -2};  // bytes that are line feeds and ';'
    // The five shorts make a block of ten bytes with the header "#210". Only the line feed in the
    // format may end the message; those inside the block are data.
    ASSERT_EQ(viPrintf(m_vi, "MEM:DATA %#hb\n", 5, sent), VI_SUCCESS);
    std::int16_t got[8] = {};
    // Goes in as the room in got, counted in elements, and comes back as the number read: 8
    // becomes 5. The memcmp below then covers just the ten bytes that were sent.
    ViInt32 count = 8;
    ASSERT_EQ(viQueryf(m_vi, "MEM:DATA?\n", "%#hb", &count, got), VI_SUCCESS);
    ASSERT_EQ(count, 5);
    EXPECT_EQ(std::memcmp(sent, got, sizeof sent), 0);
}

TEST_F(FormatIo, BufReadTakesTheReadBufferInPieces)
{
    ASSERT_EQ(viSetBuf(m_vi, VI_READ_BUF, 8), VI_SUCCESS);
    // viBufWrite only fills the write buffer, so the viFlush that follows is what sends the
    // question.
    ASSERT_EQ(viBufWrite(m_vi, reinterpret_cast<ViConstBuf>("*IDN?\n"), 6, nullptr), VI_SUCCESS);
    ASSERT_EQ(viFlush(m_vi, VI_WRITE_BUF), VI_SUCCESS);
    char piece[32] = "";
    ViUInt32 got = 0;
    // One device read brings in "OTHERCO,". Five bytes leave "CO," for the next call, which
    // returns those three instead of reading on to fill its 30. Both calls report
    // VI_SUCCESS_MAX_CNT, since the end of the response has not been reached.
    EXPECT_EQ(viBufRead(m_vi, reinterpret_cast<ViPBuf>(piece), 5, &got), VI_SUCCESS_MAX_CNT);
    EXPECT_EQ(std::string(piece, got), "OTHER");
    EXPECT_EQ(viBufRead(m_vi, reinterpret_cast<ViPBuf>(piece), 30, &got), VI_SUCCESS_MAX_CNT);
    EXPECT_EQ(std::string(piece, got), "CO,") << "the rest of one 8-byte device read";
    // Flushing the read buffer also discards the part of the response the instrument has not yet
    // delivered, so the next read has nothing to wait for and times out.
    EXPECT_EQ(viFlush(m_vi, VI_READ_BUF), VI_SUCCESS);
    EXPECT_EQ(viBufRead(m_vi, reinterpret_cast<ViPBuf>(piece), 30, &got), VI_ERROR_TMO)
        << "the flush dropped the rest of the response";
}

TEST_F(FormatIo, StringFormsNeedNoInstrument)
{
    char text[64] = "";
    ASSERT_EQ(viSPrintf(m_vi, reinterpret_cast<ViPBuf>(text), "ROUT:CLOS (@%d:%d)", 100, 107), VI_SUCCESS);
    EXPECT_STREQ(text, "ROUT:CLOS (@100:107)");
    int first = 0, last = 0;
    // Literal characters in a scan format must match the input, so the format that wrote the text
    // also takes it apart again.
    ASSERT_EQ(viSScanf(m_vi, reinterpret_cast<ViConstBuf>(text), "ROUT:CLOS (@%d:%d)", &first, &last), VI_SUCCESS);
    EXPECT_EQ(first, 100);
    EXPECT_EQ(last, 107);
}

TEST_F(FormatIo, StatusCodes)
{
    EXPECT_EQ(viPrintf(m_vi, "%q"), VI_ERROR_INV_FMT);
    EXPECT_EQ(viPrintf(m_vi, nullptr), VI_ERROR_USER_BUF);
    EXPECT_EQ(viSetBuf(m_vi, 0, 10), VI_ERROR_INV_MASK);
    // Sending and discarding the same buffer exclude each other, so the combined mask is refused,
    // as is the mask 0 above, which selects no buffer.
    EXPECT_EQ(viFlush(m_vi, VI_WRITE_BUF | VI_WRITE_BUF_DISCARD), VI_ERROR_INV_MASK);
    const ViSession registers = Open("VXI0::16::INSTR");
    EXPECT_EQ(viPrintf(registers, "*IDN?\n"), VI_ERROR_NSUP_OPER);
    viClose(registers);
    const ViSession other = Open(kResource);
    // The lock belongs to a second session on the same resource, so m_vi is shut out of both
    // writing and reading. Closing that session releases the lock.
    ASSERT_EQ(viLock(other, VI_EXCLUSIVE_LOCK, 0, nullptr, nullptr), VI_SUCCESS);
    EXPECT_EQ(viPrintf(m_vi, "*CLS\n"), VI_ERROR_RSRC_LOCKED);
    int value = 0;
    EXPECT_EQ(viScanf(m_vi, "%d", &value), VI_ERROR_RSRC_LOCKED);
    viClose(other);
}

}  // namespace
