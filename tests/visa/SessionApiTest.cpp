// Resource manager, search, parsing, open and close through libvisa.so.
#include "VisaApiFixture.h"

#include <dirent.h>

#include <functional>
#include <vector>

namespace {

struct FindCase {
    const char* expression;
    ViStatus status;
    std::vector<std::string> names;
};

class FindRsrc : public VisaApiTest, public testing::WithParamInterface<FindCase> {};

TEST_P(FindRsrc, ReportsMatchesInBenchOrder)
{
    const FindCase& c = GetParam();
    ViFindList list = 0xDEAD;
    ViUInt32 count = 99;
    char desc[VI_FIND_BUFLEN] = "";
    ASSERT_EQ(viFindRsrc(m_rm, c.expression, &list, &count, desc), c.status);
    if (c.status != VI_SUCCESS) {
        EXPECT_EQ(list, static_cast<ViFindList>(VI_NULL));
        EXPECT_EQ(count, 0u);
        return;
    }
    std::vector<std::string> names{desc};
    while (viFindNext(list, desc) == VI_SUCCESS)
        names.push_back(desc);
    EXPECT_EQ(names, c.names);
    EXPECT_EQ(count, c.names.size());
    EXPECT_EQ(viFindNext(list, desc), VI_ERROR_RSRC_NFOUND);
    EXPECT_EQ(viClose(list), VI_SUCCESS);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FindRsrc,
    testing::Values(FindCase{"?*INSTR",
                             VI_SUCCESS,
                             {"GPIB-VXI0::72::INSTR", "VXI0::16::INSTR", "GPIB0::9::INSTR", "GPIB0::22::INSTR",
                              "GPIB0::5::INSTR", "GPIB0::6::INSTR", "VXI0::24::INSTR", "GPIB0::7::3::INSTR"}},
                    FindCase{"VXI?*", VI_SUCCESS, {"VXI0::16::INSTR", "VXI0::24::INSTR"}},
                    FindCase{"gpib0::[0-9]::?*",
                             VI_SUCCESS,
                             {"GPIB0::9::INSTR", "GPIB0::5::INSTR", "GPIB0::6::INSTR", "GPIB0::7::3::INSTR"}},
                    FindCase{"GPIB-VXI?*|VXI0::16?*", VI_SUCCESS, {"GPIB-VXI0::72::INSTR", "VXI0::16::INSTR"}},
                    FindCase{"ASRL?*", VI_ERROR_RSRC_NFOUND, {}}, FindCase{"?*INSTR(", VI_ERROR_INV_EXPR, {}}));

TEST_F(VisaApiTest, FindRsrcAcceptsNullOutputs)
{
    EXPECT_EQ(viFindRsrc(m_rm, "?*INSTR", nullptr, nullptr, nullptr), VI_SUCCESS);
    EXPECT_EQ(viFindRsrc(m_rm, nullptr, nullptr, nullptr, nullptr), VI_ERROR_INV_EXPR);
}

struct ParseCase {
    const char* name;
    ViStatus status;
    ViUInt16 intfType;
    ViUInt16 intfNum;
    const char* expanded;
};

class ParseRsrc : public VisaApiTest, public testing::WithParamInterface<ParseCase> {};

TEST_P(ParseRsrc, GivesTypeNumberClassAndCanonicalName)
{
    const ParseCase& c = GetParam();
    ViUInt16 type = 0, num = 0;
    char cls[VI_FIND_BUFLEN] = "x", expanded[VI_FIND_BUFLEN] = "x", alias[VI_FIND_BUFLEN] = "x";
    ASSERT_EQ(viParseRsrcEx(m_rm, c.name, &type, &num, cls, expanded, alias), c.status);
    ViUInt16 type2 = 0, num2 = 0;
    EXPECT_EQ(viParseRsrc(m_rm, c.name, &type2, &num2), c.status);
    if (c.status != VI_SUCCESS)
        return;
    EXPECT_EQ(type, c.intfType);
    EXPECT_EQ(num, c.intfNum);
    EXPECT_EQ(type2, c.intfType);
    EXPECT_EQ(num2, c.intfNum);
    EXPECT_STREQ(cls, "INSTR");
    EXPECT_STREQ(expanded, c.expanded);
    EXPECT_STREQ(alias, "");
}

INSTANTIATE_TEST_SUITE_P(
    Table, ParseRsrc,
    testing::Values(ParseCase{"gpib-vxi0::72", VI_SUCCESS, VI_INTF_GPIB_VXI, 0, "GPIB-VXI0::72::INSTR"},
                    ParseCase{"GPIB3::9::0::INSTR", VI_SUCCESS, VI_INTF_GPIB, 3, "GPIB3::9::0::INSTR"},
                    ParseCase{"VXI::16", VI_SUCCESS, VI_INTF_VXI, 0, "VXI0::16::INSTR"},
                    ParseCase{"GPIB0::31", VI_ERROR_INV_RSRC_NAME, 0, 0, ""},
                    ParseCase{nullptr, VI_ERROR_INV_RSRC_NAME, 0, 0, ""}));

TEST_F(VisaApiTest, OpenChecksNameModeAndFaults)
{
    ViSession vi = 0xDEAD;
    EXPECT_EQ(viOpen(m_rm, "GPIB0::1::INSTR", VI_NULL, 0, &vi), VI_ERROR_RSRC_NFOUND);
    EXPECT_EQ(vi, static_cast<ViSession>(VI_NULL));
    EXPECT_EQ(viOpen(m_rm, "GPIB0::5::INSTR", VI_NULL, 0, &vi), VI_ERROR_RSRC_NFOUND);  // fail_open
    EXPECT_EQ(viOpen(m_rm, "GPIB0::99::INSTR", VI_NULL, 0, &vi), VI_ERROR_INV_RSRC_NAME);
    EXPECT_EQ(viOpen(m_rm, "GPIB0::9::INSTR", 0x100, 0, &vi), VI_ERROR_INV_ACC_MODE);
    EXPECT_EQ(viOpen(m_rm, "GPIB0::9::INSTR", VI_EXCLUSIVE_LOCK | VI_SHARED_LOCK, 0, &vi), VI_ERROR_INV_ACC_MODE);
    EXPECT_EQ(viOpen(m_rm, "GPIB0::9::INSTR", VI_NULL, 0, nullptr), VI_ERROR_USER_BUF);
    // The canonical secondary address 0 of other clients reaches a device without one.
    EXPECT_EQ(viOpen(m_rm, "GPIB-VXI0::72::0::INSTR", VI_NULL, 0, &vi), VI_SUCCESS);
    char name[VI_FIND_BUFLEN] = "";
    EXPECT_EQ(viGetAttribute(vi, VI_ATTR_RSRC_NAME, name), VI_SUCCESS);
    EXPECT_STREQ(name, "GPIB-VXI0::72::INSTR");
    EXPECT_EQ(viClose(vi), VI_SUCCESS);
    EXPECT_EQ(viOpen(m_rm, "GPIB0::7::INSTR", VI_NULL, 0, &vi), VI_ERROR_RSRC_NFOUND);  // only ::3 exists
}

// Every entry point refuses a session that is closed, unknown or of the
// wrong kind, with VI_ERROR_INV_OBJECT and no crash.
struct Call {
    const char* name;
    std::function<ViStatus(ViSession)> call;
};

std::vector<Call> AllCalls()
{
    static char text[VI_FIND_BUFLEN];
    static ViUInt32 u32;
    static ViUInt16 u16;
    static ViUInt8 u8;
    static ViByte buf[16];
    static ViAddr addr;
    static ViSession out;
    return {
        {"viFindRsrc", [](ViSession vi) { return viFindRsrc(vi, "?*", nullptr, nullptr, text); }},
        {"viFindNext", [](ViSession vi) { return viFindNext(vi, text); }},
        {"viParseRsrc", [](ViSession vi) { return viParseRsrc(vi, "GPIB0::9", &u16, &u16); }},
        {"viParseRsrcEx", [](ViSession vi) { return viParseRsrcEx(vi, "GPIB0::9", &u16, &u16, text, text, text); }},
        {"viOpen", [](ViSession vi) { return viOpen(vi, "GPIB0::9", VI_NULL, 0, &out); }},
        {"viGetAttribute", [](ViSession vi) { return viGetAttribute(vi, VI_ATTR_TMO_VALUE, &u32); }},
        {"viSetAttribute", [](ViSession vi) { return viSetAttribute(vi, VI_ATTR_TMO_VALUE, 100); }},
        {"viStatusDesc", [](ViSession vi) { return viStatusDesc(vi, VI_SUCCESS, text); }},
        {"viWrite", [](ViSession vi) { return viWrite(vi, buf, 1, &u32); }},
        {"viRead", [](ViSession vi) { return viRead(vi, buf, sizeof buf, &u32); }},
        {"viFlush", [](ViSession vi) { return viFlush(vi, VI_READ_BUF); }},
        {"viClear", [](ViSession vi) { return viClear(vi); }},
        {"viReadSTB", [](ViSession vi) { return viReadSTB(vi, &u16); }},
        {"viEnableEvent", [](ViSession vi) { return viEnableEvent(vi, VI_EVENT_SERVICE_REQ, VI_QUEUE, VI_NULL); }},
        {"viDisableEvent", [](ViSession vi) { return viDisableEvent(vi, VI_ALL_ENABLED_EVENTS, VI_ALL_MECH); }},
        {"viDiscardEvents", [](ViSession vi) { return viDiscardEvents(vi, VI_ALL_ENABLED_EVENTS, VI_ALL_MECH); }},
        {"viMapAddress",
         [](ViSession vi) { return viMapAddress(vi, VI_A16_SPACE, 0, 0x40, VI_FALSE, VI_NULL, &addr); }},
        {"viUnmapAddress", [](ViSession vi) { return viUnmapAddress(vi); }},
        {"viPeek8", [](ViSession vi) { return viPeek8(vi, addr, &u8); }},
        {"viPeek16", [](ViSession vi) { return viPeek16(vi, addr, &u16); }},
        {"viPeek32", [](ViSession vi) { return viPeek32(vi, addr, &u32); }},
        {"viPoke8", [](ViSession vi) { return viPoke8(vi, addr, 0); }},
        {"viPoke16", [](ViSession vi) { return viPoke16(vi, addr, 0); }},
        {"viPoke32", [](ViSession vi) { return viPoke32(vi, addr, 0); }},
        {"viIn8", [](ViSession vi) { return viIn8(vi, VI_A16_SPACE, 0, &u8); }},
        {"viIn16", [](ViSession vi) { return viIn16(vi, VI_A16_SPACE, 0, &u16); }},
        {"viIn32", [](ViSession vi) { return viIn32(vi, VI_A16_SPACE, 0, &u32); }},
        {"viOut8", [](ViSession vi) { return viOut8(vi, VI_A16_SPACE, 0x10, 0); }},
        {"viOut16", [](ViSession vi) { return viOut16(vi, VI_A16_SPACE, 0x10, 0); }},
        {"viOut32", [](ViSession vi) { return viOut32(vi, VI_A16_SPACE, 0x10, 0); }},
        {"viCVMacro", [](ViSession vi) { return viCVMacro(vi, nullptr, 0); }},
        {"viClose", [](ViSession vi) { return viClose(vi); }},
    };
}

// Which calls also refuse a live session of another kind.
bool WantsResourceManager(const std::string& name)
{
    return name == "viFindRsrc" || name == "viParseRsrc" || name == "viParseRsrcEx" || name == "viOpen";
}
bool AnySession(const std::string& name)
{
    return name == "viGetAttribute" || name == "viSetAttribute" || name == "viStatusDesc" || name == "viClose";
}

class InvalidSession : public VisaApiTest, public testing::WithParamInterface<Call> {};

TEST_P(InvalidSession, IsRefused)
{
    const std::string name = GetParam().name;
    ViSession closed = Open("GPIB-VXI0::72::INSTR");
    ASSERT_EQ(viClose(closed), VI_SUCCESS);
    EXPECT_EQ(GetParam().call(closed), VI_ERROR_INV_OBJECT) << "closed session";
    EXPECT_EQ(GetParam().call(12345), VI_ERROR_INV_OBJECT) << "unknown session";
    EXPECT_EQ(GetParam().call(0xFFFFFFFF), VI_ERROR_INV_OBJECT) << "unknown session";
    if (AnySession(name))
        return;
    ViFindList list = VI_NULL;
    ASSERT_EQ(viFindRsrc(m_rm, "?*INSTR", &list, nullptr, nullptr), VI_SUCCESS);
    if (name != "viFindNext") {
        EXPECT_EQ(GetParam().call(list), VI_ERROR_INV_OBJECT) << "find list";
    }
    if (!WantsResourceManager(name) && name != "viFindNext") {
        EXPECT_EQ(GetParam().call(m_rm), VI_ERROR_INV_OBJECT) << "resource manager";
    } else {
        const ViSession instr = Open("GPIB-VXI0::72::INSTR");
        EXPECT_EQ(GetParam().call(instr), VI_ERROR_INV_OBJECT) << "instrument";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryCall, InvalidSession, testing::ValuesIn(AllCalls()),
                         [](const testing::TestParamInfo<Call>& info) { return std::string(info.param.name); });

TEST(ResourceManager, ClosingItClosesItsSessions)
{
    ViSession rm = VI_NULL, other = VI_NULL, vi = VI_NULL;
    ViFindList list = VI_NULL;
    ASSERT_EQ(viOpenDefaultRM(&rm), VI_SUCCESS);
    ASSERT_EQ(viOpenDefaultRM(&other), VI_SUCCESS);
    EXPECT_NE(rm, other);
    ASSERT_EQ(viOpen(rm, "GPIB0::9::INSTR", VI_NULL, 0, &vi), VI_SUCCESS);
    ASSERT_EQ(viFindRsrc(rm, "?*INSTR", &list, nullptr, nullptr), VI_SUCCESS);
    ViUInt32 open = 0;
    ASSERT_EQ(viGetAttribute(other, VI_ATTR_CV_OPEN_SESSIONS, &open), VI_SUCCESS);
    EXPECT_EQ(open, 4u);
    EXPECT_EQ(viClose(rm), VI_SUCCESS);
    EXPECT_EQ(viClose(vi), VI_ERROR_INV_OBJECT);
    EXPECT_EQ(viClose(list), VI_ERROR_INV_OBJECT);
    ASSERT_EQ(viGetAttribute(other, VI_ATTR_CV_OPEN_SESSIONS, &open), VI_SUCCESS);
    EXPECT_EQ(open, 1u);
    EXPECT_EQ(viClose(other), VI_SUCCESS);
    EXPECT_EQ(viClose(VI_NULL), VI_WARN_NULL_OBJECT);
    EXPECT_EQ(viOpenDefaultRM(nullptr), VI_ERROR_USER_BUF);
}

int OpenFileDescriptors()
{
    int count = 0;
    if (DIR* dir = opendir("/proc/self/fd")) {
        while (readdir(dir))
            ++count;
        closedir(dir);
    }
    return count;
}

TEST_F(VisaApiTest, TenThousandOpenCloseCyclesLeaveNothingBehind)
{
    ViUInt32 before = 0, after = 0;
    ASSERT_EQ(viGetAttribute(m_rm, VI_ATTR_CV_OPEN_SESSIONS, &before), VI_SUCCESS);
    const int fdsBefore = OpenFileDescriptors();
    for (int i = 0; i < 10000; ++i) {
        ViSession rm = VI_NULL, vi = VI_NULL;
        ASSERT_EQ(viOpenDefaultRM(&rm), VI_SUCCESS);
        ASSERT_EQ(viOpen(rm, "GPIB-VXI0::72::INSTR", VI_NULL, 0, &vi), VI_SUCCESS);
        ASSERT_EQ(Write(vi, "*OPC?"), VI_SUCCESS);
        ASSERT_EQ(viClose(vi), VI_SUCCESS);
        ASSERT_EQ(viClose(rm), VI_SUCCESS);
    }
    EXPECT_EQ(OpenFileDescriptors(), fdsBefore);
    ASSERT_EQ(viGetAttribute(m_rm, VI_ATTR_CV_OPEN_SESSIONS, &after), VI_SUCCESS);
    EXPECT_EQ(after, before);
}

TEST_F(VisaApiTest, StatusDescriptions)
{
    char text[VI_FIND_BUFLEN] = "";
    EXPECT_EQ(viStatusDesc(m_rm, VI_ERROR_TMO, text), VI_SUCCESS);
    EXPECT_EQ(std::string(text).rfind("VI_ERROR_TMO", 0), 0u) << text;
    EXPECT_EQ(viStatusDesc(m_rm, 0x12345, text), VI_WARN_UNKNOWN_STATUS);
    EXPECT_STREQ(text, "Unknown status code 0x00012345.");
    EXPECT_EQ(viStatusDesc(m_rm, VI_SUCCESS, nullptr), VI_ERROR_USER_BUF);
}

TEST_F(VisaApiTest, EventsAsAClientClosingASessionUsesThem)
{
    const ViSession vi = Open("GPIB0::9::INSTR");
    EXPECT_EQ(viEnableEvent(vi, VI_EVENT_SERVICE_REQ, VI_QUEUE, VI_NULL), VI_SUCCESS);
    EXPECT_EQ(viEnableEvent(vi, VI_EVENT_SERVICE_REQ, VI_QUEUE, VI_NULL), VI_SUCCESS_EVENT_EN);
    EXPECT_EQ(viEnableEvent(vi, VI_EVENT_SERVICE_REQ, VI_HNDLR, VI_NULL), VI_ERROR_HNDLR_NINSTALLED);
    EXPECT_EQ(viEnableEvent(vi, 0x3FFF2001, VI_QUEUE, VI_NULL), VI_ERROR_INV_EVENT);
    EXPECT_EQ(viDisableEvent(vi, VI_ALL_ENABLED_EVENTS, VI_ALL_MECH), VI_SUCCESS);
    EXPECT_EQ(viDisableEvent(vi, VI_ALL_ENABLED_EVENTS, VI_ALL_MECH), VI_SUCCESS_EVENT_DIS);
    EXPECT_EQ(viDiscardEvents(vi, VI_ALL_ENABLED_EVENTS, VI_ALL_MECH), VI_SUCCESS_QUEUE_EMPTY);
    EXPECT_EQ(viDisableEvent(vi, VI_ALL_ENABLED_EVENTS, 0x40), VI_ERROR_INV_MECH);
}

}  // namespace
