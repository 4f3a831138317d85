// The live module over a driver that lacks entry points: a missing one is
// never called, and the operations behave as the header promises.
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "RecordingUi.h"
#include "framework/DynamicLibrary.h"
#include "framework/UserException.h"
#include "instr/CInstrLive.h"
#include "instr/ReportInstrError.h"
#include "visa/visa.h"

namespace {

constexpr const char* kPartialDriver = "cvr7316_partial.so";
// The value is arbitrary: the partial driver ignores the session it is given.
constexpr ViSession kSession = 42;

// Counters of the partial driver, read through a library handle of our own.
int Calls(const char* entry)
{
    // The static handle keeps the library loaded for the whole run, so the counters can still be
    // read after a module has released its own handle. The tests rely on both handles reaching the
    // same counters.
    static const auto lib = fw::SystemLibraryLoader().Load(kPartialDriver);
    const auto calls = lib->Bind<int (*)(const char*)>("partial_driver_calls");
    return calls(entry);
}

class MissingEntryPoints : public testing::Test {
protected:
    void SetUp() override
    {
        auto driver = fw::SystemLibraryLoader().Load(kPartialDriver);
        ASSERT_NE(driver, nullptr);
        // Ownership of the driver passes to the module, so `driver` is null from here on.
        module = std::make_unique<CInstrLive>(kSession, std::move(driver), conn, ui);
    }

    // `ui` and `conn` come before `module` because the module refers to them until its destructor
    // has run.
    RecordingUi ui;
    ConnectionInfo conn;
    std::unique_ptr<CInstrLive> module;
};

// An operation whose entry point the partial driver does not have, and which must therefore raise.
struct Raising {
    const char* name;
    std::function<void(CInstr&)> run;
};

// Adds a parameter to the existing fixture, so the same SetUp serves both the plain and the
// parameterised tests.
class MissingRaises : public MissingEntryPoints, public testing::WithParamInterface<Raising> {};

// The status is recorded before the exception leaves the module, so a handler can read
// VI_ERROR_NSUP_OPER and choose the report from it.
TEST_P(MissingRaises, RecordsNotSupportedAndRaises)
{
    EXPECT_THROW(GetParam().run(*module), fw::CUserException);
    EXPECT_EQ(module->GetLastStatus(), VI_ERROR_NSUP_OPER);
}

INSTANTIATE_TEST_SUITE_P(Operations, MissingRaises,
                         testing::Values(Raising{"QueryOpc", [](CInstr& i) { i.QueryOpc(); }},
                                         Raising{"ReadStatusByte", [](CInstr& i) { i.ReadStatusByte(); }},
                                         Raising{"OpenChannel", [](CInstr& i) { i.OpenChannel(105); }},
                                         Raising{"OpenChannelList", [](CInstr& i) { i.OpenChannelList("1(00:63)"); }},
                                         Raising{"CloseChannel", [](CInstr& i) { i.CloseChannel(105); }},
                                         Raising{"QueryCardType",
                                                 [](CInstr& i) {
                                                     std::string text;
                                                     i.QueryCardType(1, text);
                                                 }}),
                         [](const auto& info) { return std::string(info.param.name); });

// Code 0 is what ends the loop in ReportInstrError. If the module left the code at 7, the loop
// would show errors that do not exist, up to its limit; if it raised, the report itself would
// fail.
TEST_F(MissingEntryPoints, ErrorQueryEndsEveryErrorLoop)
{
    std::int32_t code = 7;
    std::string message = "stale";
    EXPECT_NO_THROW(module->ErrorQuery(code, message));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(message, "");
    ReportInstrError(*module, ui, INSTR_ERROR_STATUS);
    EXPECT_TRUE(ui.log.empty());
}

// The report for a time-out clears the device before it shows its box, so a missing clear must not
// raise or the user would never see the message.
TEST_F(MissingEntryPoints, DeviceClearDoesNothing)
{
    EXPECT_NO_THROW(module->DeviceClear());
    ReportInstrError(*module, ui, VI_ERROR_TMO);
    EXPECT_EQ(ui.log, std::vector<std::string>{"box Time Out !"});
}

// The text is the result, a comma and a space, then the message. The driver gives -1 and an empty
// message, so the text ends in the space.
TEST_F(MissingEntryPoints, SelfTestFormatsResultAndEmptyMessage)
{
    std::string text;
    module->SelfTest(text);
    EXPECT_EQ(text, "-1, ");
}

TEST_F(MissingEntryPoints, DestructorClosesTheSessionOnce)
{
    // The counter runs on through all tests in the process, and each fixture's module adds to it,
    // so the difference is compared and not the total.
    const int before = Calls("cvr7316_close");
    module.reset();
    EXPECT_EQ(Calls("cvr7316_close"), before + 1);
}

// A card number and how often the driver may be asked for it: 0 or 1.
struct CardCase {
    std::int16_t card;
    int calls;
};

class ClosedChannelsByCard : public MissingEntryPoints, public testing::WithParamInterface<CardCase> {};

// A card number outside the range gives an empty text without a driver call, and that counts as
// success. "stale" makes sure that the text is cleared in this case too. For a card in range the
// driver fills all CVR7316_TEXT_LEN characters with '1' and no NUL, so one character must give way
// to the terminator and CVR7316_TEXT_LEN - 1 remain.
TEST_P(ClosedChannelsByCard, OnlyCardsOneToNinetyNineAreQueried)
{
    conn.m_nCardNumber = GetParam().card;
    const int before = Calls("cvr7316_routClosList_Q");
    std::string text = "stale";
    module->QueryClosedChannels(text);
    EXPECT_EQ(Calls("cvr7316_routClosList_Q") - before, GetParam().calls);
    // A reply filling the whole buffer is still cut at its last character.
    EXPECT_EQ(text, GetParam().calls ? std::string(CVR7316_TEXT_LEN - 1, '1') : "");
    EXPECT_EQ(module->GetLastStatus(), VI_SUCCESS);
}

// Both edges of the range are covered from either side, 0 and 1, 99 and 100, along with a negative
// number.
INSTANTIATE_TEST_SUITE_P(Cards, ClosedChannelsByCard,
                         testing::Values(CardCase{0, 0}, CardCase{100, 0}, CardCase{-1, 0}, CardCase{1, 1},
                                         CardCase{99, 1}));

TEST(NoEntryPoints, ModuleOverAnEmptyLibraryNeverCallsIt)
{
    // Returns null for each name asked for, so calling any entry point without a check would jump
    // to address null.
    struct EmptyLibrary : fw::DynamicLibrary {
        void* Symbol(const char*) const override { return nullptr; }
    };
    RecordingUi ui;
    ConnectionInfo conn;
    {
        // The inner scope runs the module's destructor before the log is checked, so a box shown
        // on destruction would be noticed.
        CInstrLive module(kSession, std::make_unique<EmptyLibrary>(), conn, ui);
        std::string text;
        // A missing self test raises, whereas Close quietly does nothing, because the destructor
        // also has to get by without it.
        EXPECT_THROW(module.SelfTest(text), fw::CUserException);
        EXPECT_NO_THROW(module.Close());
    }  // the destructor has no close to call
    EXPECT_TRUE(ui.log.empty());
}

}  // namespace
