// Discovery against a misbehaving VISA library, served in-process: resource
// texts that fill the whole description buffer (with or without their NUL),
// hundreds of resources, a search that ends before its count, reply counts
// larger than the buffer, attributes written wider than 16 bits. Discovery
// must end, offer what it found and stay inside its buffers (run under ASan
// to see an overrun).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "ArgumentWords.h"
#include "FakeUserInterface.h"
#include "cvr7316/cvr7316.h"
#include "discovery/CInstrFinder.h"
#include "res/Strings.h"
#include "visa/visa.h"

namespace {

// The test fills in the upper fields as the scenario; the fake entry points write openSessions,
// flushes, initNames and initResets, which the test then checks.
struct FakeBench {
    std::vector<std::string> names;  // what the search reports
    // FakeFindRsrc hands this out unchanged while FakeFindNext goes by names.size(), so the two
    // can disagree.
    ViUInt32 reportedCount = 0;      // may exceed names.size()
    bool omitNul = false;            // descriptions fill all 256 bytes, no NUL
    bool switchboxes = false;        // GPIB boxes instead of register cards
    // A resource is the card when its index is divisible by this, so index 0 always is. It must
    // not be 0, as IsCard divides by it.
    std::size_t matchEvery = 1;      // every n-th resource is the card
    ViUInt32 lyingReadCount = 0;     // viRead reports this count when non-zero
    // Counts the resource manager, the search list and each opened resource together; 0 after
    // discovery means every open was matched by a close.
    int openSessions = 0;
    int flushes = 0;
    std::vector<std::string> initNames;
    std::vector<ViBoolean> initResets;
    // Attributes answered instead of the defaults below; no value: not
    // supported by the resource.
    std::map<ViAttr, std::optional<ViUInt64>> attrs;
};

// The bench the fake entry points act on; set by each test.
FakeBench* g_bench = nullptr;

// The two fixed handles lie below kFirstInstr, so FakeClose can tell them from instrument
// sessions.
constexpr ViSession kRm = 1;
constexpr ViFindList kList = 2;
constexpr ViSession kFirstInstr = 100;
// Index of the name FakeFindNext hands out next. The fixture does not reset it; FakeFindRsrc does
// at the start of each search that finds something.
std::size_t g_next = 0;
std::map<ViSession, std::size_t> g_sessions;  // session -> resource index
std::map<ViSession, std::string> g_pending;   // reply waiting to be read

// Writes name i into a description buffer that must hold VI_FIND_BUFLEN bytes. The buffer is
// filled with Z first, so a reader that runs past the text picks up visible junk instead of zeros.
// A 20-character name gives the name, a NUL at index 20 and 235 Zs; with omitNul the Zs follow the
// name directly.
void PutName(std::size_t i, ViChar desc[])
{
    const std::string& name = g_bench->names[i];
    std::memset(desc, 'Z', VI_FIND_BUFLEN);
    const std::size_t n = std::min<std::size_t>(name.size(), VI_FIND_BUFLEN);
    std::memcpy(desc, name.data(), n);
    // A name of 255 characters gets its NUL in the last byte. From 256 on there is no room, so the
    // NUL is left out whatever omitNul says, and the fake itself stays inside the buffer.
    if (!g_bench->omitNul && n < VI_FIND_BUFLEN)
        desc[n] = '\0';
}

ViStatus FakeOpenDefaultRM(ViPSession vi)
{
    *vi = kRm;
    ++g_bench->openSessions;
    return VI_SUCCESS;
}
ViStatus FakeFindRsrc(ViSession, ViConstString, ViPFindList list, ViPUInt32 count, ViChar desc[])
{
    // Returns before anything is counted or written, so an empty bench leaves no search list to
    // close, and PutName(0) below can rely on a first name.
    if (g_bench->names.empty())
        return VI_ERROR_RSRC_NFOUND;
    *list = kList;
    *count = g_bench->reportedCount;
    // The search itself delivers name 0, so the following calls begin at 1.
    g_next = 1;
    PutName(0, desc);
    ++g_bench->openSessions;
    return VI_SUCCESS;
}
ViStatus FakeFindNext(ViFindList, ViChar desc[])
{
    // The end is decided by the names that exist, not by the reported count: with 5 names the
    // fifth call fails even if 100000 were announced.
    if (g_next >= g_bench->names.size())
        return VI_ERROR_RSRC_NFOUND;
    PutName(g_next++, desc);
    return VI_SUCCESS;
}
// Compares at most 255 characters, so a 300-character name that discovery cut at the buffer still
// finds its resource. The comparison is case-sensitive: the lower-case addresses in the
// ConnectTest table must arrive here in upper case to be found.
ViStatus FakeOpen(ViSession, ViConstRsrc name, ViAccessMode, ViUInt32, ViPSession vi)
{
    const auto& names = g_bench->names;
    const auto it = std::find_if(names.begin(), names.end(), [&](const std::string& n) {
        return std::strncmp(n.c_str(), name, VI_FIND_BUFLEN - 1) == 0;
    });
    if (it == names.end())
        return VI_ERROR_RSRC_NFOUND;
    // Static, so the handles keep rising across tests and a handle left over from one test does
    // not match a session of a later one.
    static ViSession next = kFirstInstr;
    *vi = next++;
    // The resource index is what IsCard later needs to decide how this session answers.
    g_sessions[*vi] = std::size_t(it - names.begin());
    ++g_bench->openSessions;
    return VI_SUCCESS;
}
ViStatus FakeClose(ViObject vi)
{
    // Closing an instrument twice is refused and leaves the count alone, because the first close
    // erased the session. The two fixed handles are not tracked, so closing one of them twice
    // drives openSessions below zero, and the tests that expect 0 fail.
    if (vi == kRm || vi == kList || g_sessions.erase(vi) > 0) {
        --g_bench->openSessions;
        return VI_SUCCESS;
    }
    return VI_ERROR_INV_OBJECT;
}
// Throws std::out_of_range for a session that is not open. With matchEvery 2, indices 0, 2, 4 and
// so on are cards.
bool IsCard(ViSession vi)
{
    return g_sessions.at(vi) % g_bench->matchEvery == 0;
}
// Checks the session first, then the test's own attrs, then the defaults. The attrs apply to every
// resource alike. Each successful answer writes eight bytes, so the caller must provide that much
// room even for a 16-bit attribute.
ViStatus FakeGetAttribute(ViObject vi, ViAttr attr, void* out)
{
    if (!g_sessions.count(vi))
        return VI_ERROR_INV_OBJECT;
    ViUInt64 value = 0;
    if (const auto it = g_bench->attrs.find(attr); it != g_bench->attrs.end()) {
        // An entry without a value differs from no entry: it suppresses the default and leaves the
        // output untouched.
        if (!it->second)
            return VI_ERROR_NSUP_ATTR;
        value = *it->second;
        std::memcpy(out, &value, sizeof value);
        return VI_SUCCESS;
    }
    switch (attr) {
    case VI_ATTR_INTF_TYPE:
        value = g_bench->switchboxes ? VI_INTF_GPIB : VI_INTF_GPIB_VXI;
        break;
    case VI_ATTR_MANF_ID:
        value = 0xFFF;
        break;
    // The only default that depends on the resource, so it alone tells a register card from its
    // neighbours.
    case VI_ATTR_MODEL_CODE:
        value = IsCard(ViSession(vi)) ? 0xF228 : 0x100;
        break;
    case VI_ATTR_VXI_LA:
        value = 64;
        break;
    // The slot and the GPIB addresses have no default; a test that wants them readable must put
    // them in attrs.
    default:
        return VI_ERROR_NSUP_ATTR;
    }
    // A careless library: eight bytes for a 16-bit attribute.
    std::memcpy(out, &value, sizeof value);
    return VI_SUCCESS;
}
// Prepares the reply that FakeRead hands out. It replaces any unread rest of the previous reply;
// appending would put the old padding in front of the new answer. An unknown query is answered
// with 400 spaces.
ViStatus FakeWrite(ViSession vi, ViConstBuf buf, ViUInt32 cnt, ViPUInt32 written)
{
    const std::string query(reinterpret_cast<const char*>(buf), cnt);
    *written = cnt;
    std::string reply;
    // All boxes identify themselves alike. They differ only in the card query, which must match to
    // the last character, newline included: a matching box names the card at number 3 and OTHERCO
    // at any other number.
    if (query == "*IDN?")
        reply = "CORVANTA,SWITCHBOX,0,A.01.00";
    else if (query.starts_with("SYST:CTYP? "))
        reply = IsCard(vi) && query == "SYST:CTYP? 3\n" ? "CORVANTA,R7316A,0,A.08.00" : "OTHERCO,DMM100";
    // Far more than discovery reads, and no terminator.
    g_pending[vi] = reply + std::string(400, ' ');
    return VI_SUCCESS;
}
// Copies no more than the caller asked for and adds no NUL. Only the reported count can be false:
// with lyingReadCount 5000, a 100-byte read still receives 100 bytes but is told 5000. A caller
// that uses the count as a length or index without limiting it leaves its buffer.
ViStatus FakeRead(ViSession vi, ViPBuf buf, ViUInt32 cnt, ViPUInt32 count)
{
    std::string& pending = g_pending[vi];
    const std::size_t n = std::min<std::size_t>(cnt, pending.size());
    std::memcpy(buf, pending.data(), n);
    // What was not read stays for the next read on the same session.
    pending.erase(0, n);
    *count = g_bench->lyingReadCount ? g_bench->lyingReadCount : ViUInt32(n);
    // A success code that says the requested count was reached, so the caller sees neither an
    // error nor an end of message.
    return VI_SUCCESS_MAX_CNT;
}
ViStatus FakeFlush(ViSession, ViUInt16)
{
    ++g_bench->flushes;
    return VI_SUCCESS;
}

// Records the name and the reset flag before refusing, so tests can check what the driver was
// asked although no session results.
ViStatus FakeInit(ViRsrc name, ViBoolean, ViBoolean reset, ViPSession vi)
{
    g_bench->initNames.emplace_back(name);
    g_bench->initResets.push_back(reset);
    *vi = VI_NULL;
    return VI_ERROR_RSRC_NFOUND;  // the driver refuses: discovery ends non-live
}

class FakeLibrary : public fw::DynamicLibrary {
public:
    explicit FakeLibrary(std::map<std::string, void*> symbols) : m_symbols(std::move(symbols)) {}
    void* Symbol(const char* name) const override
    {
        const auto it = m_symbols.find(name);
        return it == m_symbols.end() ? nullptr : it->second;
    }
    // Erasing a name that is not in the table does nothing, so FakeLoader can apply the same
    // `missing` to both libraries.
    void Remove(const std::string& name) { m_symbols.erase(name); }

private:
    std::map<std::string, void*> m_symbols;
};

// Drops the function's type to fit the symbol table. The code that looks the symbol up must cast
// it back to the same signature before calling it.
template <class Fn>
void* Addr(Fn fn)
{
    return reinterpret_cast<void*>(fn);
}

// Serves the fake VISA library and a driver with only its init; `missing`
// takes one entry point away from either.
class FakeLoader : public fw::LibraryLoader {
public:
    std::string missing;
    // Builds a new library at each call. Make returns the concrete type because Remove is called
    // on it here before it is handed out as a DynamicLibrary.
    std::unique_ptr<fw::DynamicLibrary> Load(const std::string& name) override
    {
        auto library = Make(name);
        if (library)
            library->Remove(missing);
        return library;
    }

private:
    std::unique_ptr<FakeLibrary> Make(const std::string& name)
    {
        if (name == "libvisa.so")
            return std::make_unique<FakeLibrary>(
                std::map<std::string, void*>{{"viOpenDefaultRM", Addr(FakeOpenDefaultRM)},
                                             {"viFindRsrc", Addr(FakeFindRsrc)},
                                             {"viFindNext", Addr(FakeFindNext)},
                                             {"viOpen", Addr(FakeOpen)},
                                             {"viGetAttribute", Addr(FakeGetAttribute)},
                                             {"viWrite", Addr(FakeWrite)},
                                             {"viRead", Addr(FakeRead)},
                                             {"viClose", Addr(FakeClose)},
                                             {"viFlush", Addr(FakeFlush)}});
        if (name == "cvr7316_32.so")
            return std::make_unique<FakeLibrary>(std::map<std::string, void*>{{"cvr7316_init", Addr(FakeInit)}});
        // Any other name behaves like a library that is not installed.
        return nullptr;
    }
};

// Names of exactly `length` characters, distinct in their first characters.
std::vector<std::string> LongNames(std::size_t count, std::size_t length)
{
    std::vector<std::string> names;
    for (std::size_t i = 0; i < count; ++i) {
        // The index stands near the front, so names stay distinct after being cut to 255
        // characters. LongNames(3, 30) starts with the 14 characters "GPIB-VXI0::0::" followed by
        // 16 Xs. The length must cover the prefix, 16 characters for three-digit indices, or
        // resize cuts into it.
        std::string name = "GPIB-VXI0::" + std::to_string(i) + "::";
        name.resize(length, 'X');
        names.push_back(name);
    }
    return names;
}

class FakeVisaTest : public ::testing::Test {
protected:
    void SetUp() override { g_bench = &m_bench; }
    // The maps are globals and outlive the fixture, so they are emptied here. The module is a
    // local of the test body and is destroyed before this runs, so its destructor still finds a
    // bench.
    void TearDown() override
    {
        g_bench = nullptr;
        g_sessions.clear();
        g_pending.clear();
    }
    std::unique_ptr<CInstr> Discover(const std::string& cmd = "")
    {
        return DiscoverInstrument(ParseArguments(ArgumentWords(cmd)), m_loader, m_ui, m_conn, DebugLog(m_log));
    }
    FakeBench m_bench;
    FakeLoader m_loader;
    FakeUserInterface m_ui;
    ConnectionInfo m_conn;
    std::ostringstream m_log;  // what /d would have said
};

TEST_F(FakeVisaTest, HundredsOfFullLengthTextsAreOfferedWhole)
{
    // 255 characters and the NUL fill the 256-byte buffer exactly, the longest text that can be
    // delivered whole.
    m_bench.names = LongNames(400, 255);
    m_bench.reportedCount = 400;
    m_bench.matchEvery = 2;
    // Picks the last entry offered. With every second resource a card, offered index 199 is
    // resource 2 * 199 = 398.
    m_ui.choices = {{fw::IDOK, 199}};
    const auto module = Discover();

    ASSERT_EQ(m_ui.offered.size(), 1u);
    const auto& offered = m_ui.offered[0];
    ASSERT_EQ(offered.size(), 200u);
    EXPECT_EQ(offered[0], m_bench.names[0]);
    EXPECT_EQ(offered[199], m_bench.names[398]);
    EXPECT_EQ(m_conn.m_strAddress, m_bench.names[398]);
    // One entry means the driver was started for the chosen card only, not for each one probed.
    EXPECT_EQ(m_bench.initNames, std::vector<std::string>{m_bench.names[398]});
    EXPECT_FALSE(module->IsAttached());
    EXPECT_EQ(m_bench.openSessions, 0) << "probe sessions, search list and resource manager closed";
}

TEST_F(FakeVisaTest, DescriptionsWithoutNulAreCutAtTheBuffer)
{
    // Longer than the buffer, so all 256 bytes are name characters. Discovery must put an end to
    // the text itself, which leaves 255 of them.
    m_bench.names = LongNames(3, 300);
    m_bench.reportedCount = 3;
    m_bench.omitNul = true;
    const auto module = Discover();
    ASSERT_EQ(m_ui.offered.size(), 1u);
    ASSERT_EQ(m_ui.offered[0].size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(m_ui.offered[0][i], m_bench.names[i].substr(0, VI_FIND_BUFLEN - 1));
}

TEST_F(FakeVisaTest, SearchEndingBeforeItsCountStops)
{
    m_bench.names = LongNames(5, 20);
    m_bench.reportedCount = 100000;
    m_bench.matchEvery = 5;  // only the first is the card
    const auto module = Discover();
    // A single match is taken without asking the user.
    EXPECT_TRUE(m_ui.offered.empty());
    EXPECT_EQ(m_conn.m_strAddress, m_bench.names[0]);
    EXPECT_EQ(m_bench.openSessions, 0);
}

TEST_F(FakeVisaTest, SwitchboxRepliesLongerThanTheBufferWithLyingCounts)
{
    m_bench.names = {"GPIB0::9::INSTR", "GPIB0::10::INSTR"};
    m_bench.reportedCount = 2;
    m_bench.switchboxes = true;
    m_bench.matchEvery = 1;
    m_bench.lyingReadCount = 5000;
    const auto module = Discover();
    // Only the first 100 bytes of each reply are read and judged: both
    // boxes hold the card at number 3, so both are offered.
    EXPECT_EQ(m_ui.offered, (std::vector<std::vector<std::string>>{m_bench.names}));
    EXPECT_TRUE(m_ui.messages.empty());
    EXPECT_EQ(m_bench.openSessions, 0);
}

// The entry point must still be present: MissingEntryPointTest shows that a library without
// viFlush counts as missing.
TEST_F(FakeVisaTest, FlushIsBoundButNeverCalled)
{
    m_bench.names = LongNames(3, 30);
    m_bench.reportedCount = 3;
    const auto module = Discover();
    EXPECT_EQ(m_bench.flushes, 0);
}

// Where the card is, from the attributes of the resource opened directly,
// and whether the driver is asked to reset it.
struct ConnectCase {
    // Also becomes the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    std::string cmd;
    std::map<ViAttr, std::optional<ViUInt64>> attrs;
    // Slot and logical address are -1 where neither could be determined.
    int slot;
    int la;
    int intf;
    ViBoolean reset;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ConnectCase; without it a failure prints the raw bytes of the struct.
void PrintTo(const ConnectCase& c, std::ostream* os)
{
    *os << c.name;
}

class ConnectTest : public FakeVisaTest, public ::testing::WithParamInterface<ConnectCase> {};

TEST_P(ConnectTest, RecordsTheConnection)
{
    const ConnectCase& c = GetParam();
    // One resource for each address used in the table. matchEvery stays 1, so each of them passes
    // as the card.
    m_bench.names = {"GPIB0::9::INSTR", "GPIB-VXI0::72::INSTR", "VXI0::24::INSTR"};
    m_bench.reportedCount = 3;
    m_bench.attrs = c.attrs;
    m_conn.m_nIntfType = 7;  // kept when the interface type cannot be read
    const auto module = Discover(c.cmd);
    EXPECT_EQ(m_conn.m_nSlot, c.slot);
    EXPECT_EQ(m_conn.m_nLogicalAddr, c.la);
    EXPECT_EQ(m_conn.m_nIntfType, c.intf);
    // Also proves that the driver was started exactly once.
    EXPECT_EQ(m_bench.initResets, std::vector<ViBoolean>{c.reset});
    EXPECT_TRUE(m_ui.offered.empty()) << "a direct open asks nothing";
    EXPECT_EQ(m_bench.openSessions, 0);
}

using AttrMap = std::map<ViAttr, std::optional<ViUInt64>>;
const std::optional<ViUInt64> kNone;
// Leaves out the secondary address, which each case adds through With.
const AttrMap kGpib9 = {
    {VI_ATTR_INTF_TYPE, VI_INTF_GPIB}, {VI_ATTR_SLOT, kNone}, {VI_ATTR_VXI_LA, kNone}, {VI_ATTR_GPIB_PRIMARY_ADDR, 9}};
// Takes the map by value, so kGpib9 stays unchanged and calls can be nested to alter several
// attributes.
AttrMap With(AttrMap base, ViAttr attr, std::optional<ViUInt64> value)
{
    base[attr] = value;
    return base;
}

// A directly addressed VXI card is reset unasked, one behind GPIB-VXI only with /r or -R. 0xFFFF
// must arrive as 65535; sign-extended it would be -1 and look like no slot. Without slot and
// logical address the GPIB addresses are used: primary 9 and secondary 3 give 10903, which fits
// 10000 + 9 * 100 + 3, and no secondary gives 10900. If either cannot be read, the result is -1.
// The last case shows that this does not depend on the interface type being readable.
INSTANTIATE_TEST_SUITE_P(
    Table, ConnectTest,
    ::testing::Values(ConnectCase{"DirectVxiIsReset",
                                  "/a vxi0::24::instr",
                                  {{VI_ATTR_INTF_TYPE, VI_INTF_VXI}, {VI_ATTR_SLOT, 2}, {VI_ATTR_VXI_LA, 24}},
                                  2,
                                  24,
                                  2,
                                  VI_TRUE},
                      ConnectCase{"GpibVxiNotReset",
                                  "/a gpib-vxi0::72::instr",
                                  {{VI_ATTR_INTF_TYPE, VI_INTF_GPIB_VXI}, {VI_ATTR_SLOT, 5}, {VI_ATTR_VXI_LA, 72}},
                                  5,
                                  72,
                                  3,
                                  VI_FALSE},
                      ConnectCase{"GpibVxiResetAsked",
                                  "/a gpib-vxi0::72::instr /r",
                                  {{VI_ATTR_INTF_TYPE, VI_INTF_GPIB_VXI}, {VI_ATTR_SLOT, 5}, {VI_ATTR_VXI_LA, 72}},
                                  5,
                                  72,
                                  3,
                                  VI_TRUE},
                      ConnectCase{"ResetAskedWithHyphen",
                                  "-R -a gpib-vxi0::72::instr",
                                  {{VI_ATTR_INTF_TYPE, VI_INTF_GPIB_VXI}, {VI_ATTR_SLOT, 5}, {VI_ATTR_VXI_LA, 72}},
                                  5,
                                  72,
                                  3,
                                  VI_TRUE},
                      // Zero-extended, as the 16-bit values they are.
                      ConnectCase{
                          "SlotAndAddressZeroExtended",
                          "/a gpib-vxi0::72::instr",
                          {{VI_ATTR_INTF_TYPE, VI_INTF_GPIB_VXI}, {VI_ATTR_SLOT, 0xFFFF}, {VI_ATTR_VXI_LA, 0x80FF}},
                          0xFFFF,
                          0x80FF,
                          3,
                          VI_FALSE},
                      // A slot alone is no reason to look for a GPIB address.
                      ConnectCase{"SlotWithoutLogicalAddress",
                                  "/a gpib-vxi0::72::instr",
                                  {{VI_ATTR_INTF_TYPE, VI_INTF_GPIB_VXI},
                                   {VI_ATTR_SLOT, 5},
                                   {VI_ATTR_VXI_LA, kNone},
                                   {VI_ATTR_GPIB_PRIMARY_ADDR, 9},
                                   {VI_ATTR_GPIB_SECONDARY_ADDR, 3}},
                                  5,
                                  -1,
                                  3,
                                  VI_FALSE},
                      ConnectCase{"GpibPrimaryAndSecondary", "/a gpib0::9::instr",
                                  With(kGpib9, VI_ATTR_GPIB_SECONDARY_ADDR, 3), -1, 10903, 1, VI_FALSE},
                      ConnectCase{"GpibNoSecondaryCountsAsZero", "/a gpib0::9::instr",
                                  With(kGpib9, VI_ATTR_GPIB_SECONDARY_ADDR, VI_NO_SEC_ADDR), -1, 10900, 1, VI_FALSE},
                      ConnectCase{"GpibSecondaryUnreadable", "/a gpib0::9::instr",
                                  With(kGpib9, VI_ATTR_GPIB_SECONDARY_ADDR, kNone), -1, -1, 1, VI_FALSE},
                      ConnectCase{"GpibPrimaryUnreadable", "/a gpib0::9::instr",
                                  With(With(kGpib9, VI_ATTR_GPIB_SECONDARY_ADDR, 3), VI_ATTR_GPIB_PRIMARY_ADDR, kNone),
                                  -1, -1, 1, VI_FALSE},
                      ConnectCase{"InterfaceTypeUnreadableKeepsIt", "/a gpib0::9::instr",
                                  With(With(kGpib9, VI_ATTR_GPIB_SECONDARY_ADDR, 3), VI_ATTR_INTF_TYPE, kNone), -1,
                                  10903, 7, VI_FALSE}),
    [](const auto& info) { return std::string(info.param.name); });

struct MissingCase {
    const char* symbol;
    res::StringId message;
};

class MissingEntryPointTest : public FakeVisaTest, public ::testing::WithParamInterface<MissingCase> {};

// Taking away any one entry point must give the same single message as a library that cannot be
// used, with the log naming the symbol.
TEST_P(MissingEntryPointTest, CountsAsTheLibraryMissing)
{
    m_bench.names = LongNames(1, 30);
    m_bench.reportedCount = 1;
    m_loader.missing = GetParam().symbol;
    const auto module = Discover();
    EXPECT_FALSE(module->IsAttached());
    EXPECT_EQ(m_ui.messages, std::vector<std::string>{res::LoadString(GetParam().message)});
    // For viClose this can hold only if nothing was opened, as no close could bring the count back
    // down; entry points must therefore be checked before the first call.
    EXPECT_EQ(m_bench.openSessions, 0);
    // The log names the driver by its file but VISA by a description, so the expected text follows
    // from which message the case expects.
    const std::string library = GetParam().message == res::IDS_NO_VISA ? "the VISA library" : "cvr7316_32.so";
    EXPECT_NE(m_log.str().find("cvs7316: " + library + " lacks " + GetParam().symbol + "\n"), std::string::npos)
        << m_log.str();
}

INSTANTIATE_TEST_SUITE_P(
    Table, MissingEntryPointTest,
    ::testing::Values(MissingCase{"viOpenDefaultRM", res::IDS_NO_VISA}, MissingCase{"viFindRsrc", res::IDS_NO_VISA},
                      MissingCase{"viFindNext", res::IDS_NO_VISA}, MissingCase{"viOpen", res::IDS_NO_VISA},
                      MissingCase{"viGetAttribute", res::IDS_NO_VISA}, MissingCase{"viWrite", res::IDS_NO_VISA},
                      MissingCase{"viRead", res::IDS_NO_VISA}, MissingCase{"viClose", res::IDS_NO_VISA},
                      MissingCase{"viFlush", res::IDS_NO_VISA}, MissingCase{"cvr7316_init", res::IDS_NO_DRIVER}),
    [](const auto& info) { return std::string(info.param.symbol); });

}  // namespace
