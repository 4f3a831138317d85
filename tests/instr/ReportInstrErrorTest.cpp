// The failure report over a scripted module: which branch, in which order,
// and that the error loop always ends.
#include <deque>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RecordingUi.h"
#include "cvr7316/cvr7316.h"
#include "instr/CInstr.h"
#include "instr/ReportInstrError.h"
#include "visa/visa.h"

namespace {

// One scripted reply: `status` is what GetLastStatus gives after the query, while `code` and
// `message` are what the query hands back.
struct QueryAnswer {
    ViStatus status;
    std::int32_t code;
    std::string message;
};

// Answers ErrorQuery from a script (then "code 1 forever" when `endless`),
// logging its calls into the desktop's log.
class ScriptedInstr : public CInstr {
public:
    // The log is kept by reference, so the desktop that owns it must be declared before this
    // object. Sharing one log puts card calls and boxes into a single sequence.
    ScriptedInstr(std::vector<std::string>& log, std::deque<QueryAnswer> answers, bool endless)
        : m_log(log), m_answers(std::move(answers)), m_endless(endless)
    {
    }
    void DeviceClear() override { m_log.push_back("clear"); }
    void ErrorQuery(std::int32_t& code, std::string& message) override
    {
        m_log.push_back("query");
        // The answer once the script has run out: code 0 ends the report's loop, while code 1
        // keeps it going until its own limit stops it.
        QueryAnswer a{VI_SUCCESS, m_endless ? 1 : 0, m_endless ? "Stuck" : "No error"};
        if (!m_answers.empty()) {
            a = m_answers.front();
            m_answers.pop_front();
        }
        // The query does not raise on a failed status. It stores it, and the report has to ask
        // GetLastStatus to find out that the reply does not count.
        m_status = a.status;
        code = a.code;
        message = a.message;
    }
    ViStatus GetLastStatus() override { return m_status; }

private:
    std::vector<std::string>& m_log;
    std::deque<QueryAnswer> m_answers;
    bool m_endless;
    ViStatus m_status = VI_SUCCESS;
};

// A status given to the report, the replies waiting in the queue, and the exact sequence of calls,
// beeps and boxes that must follow.
struct Report {
    const char* name;
    ViStatus status;
    std::deque<QueryAnswer> answers;
    std::vector<std::string> log;
    std::vector<std::string> details{};  // of the boxes shown
};

class ReportBranches : public testing::TestWithParam<Report> {};

TEST_P(ReportBranches, ShowsWhatTheStatusMeans)
{
    RecordingUi ui;
    // Passing `ui.log` to the module is what lets the order be checked, for example that the
    // device is cleared before the first query or box.
    ScriptedInstr instr(ui.log, GetParam().answers, false);
    ReportInstrError(instr, ui, GetParam().status);
    EXPECT_EQ(ui.log, GetParam().log);
    EXPECT_EQ(ui.details, GetParam().details);
    // The wait cursor must be back to normal at the end of each branch, and must not have been
    // ended more often than it was begun.
    EXPECT_EQ(ui.waitDepth, 0);
    EXPECT_FALSE(ui.unbalanced);
}

// Two spaces separate the code from the message, and they remain even when the message is empty,
// as with -100 below.
const char* const kErr221 = "box Instrument reports error: -221  Settings conflict";

// Three queued errors take four queries, since the loop ends on the reply with code 0. A positive
// status is a warning and its error is still shown, but a negative one ends the loop: -350 with
// VI_ERROR_IO never reaches the user. Statuses other than INSTR_ERROR_STATUS and the time-out go
// straight to the box, without a clear or a query.
INSTANTIATE_TEST_SUITE_P(
    Table, ReportBranches,
    testing::Values(
        Report{"ThreeQueuedErrors",
               INSTR_ERROR_STATUS,
               {{0, -221, "Settings conflict"}, {0, -222, "Data out of range"}, {0, -100, ""}},
               {"clear", "query", "beep", kErr221, "query", "beep",
                "box Instrument reports error: -222  Data out of range", "query", "beep",
                "box Instrument reports error: -100  ", "query"}},
        Report{"EmptyQueue", INSTR_ERROR_STATUS, {}, {"clear", "query"}},
        Report{"WarningStatusStillCounts",
               INSTR_ERROR_STATUS,
               {{VI_SUCCESS_MAX_CNT, -221, "Settings conflict"}},
               {"clear", "query", "beep", kErr221, "query"}},
        Report{"QueryFailsMidway",
               INSTR_ERROR_STATUS,
               {{0, -221, "Settings conflict"}, {VI_ERROR_IO, -350, "Queue overflow"}},
               {"clear", "query", "beep", kErr221, "query"}},
        Report{"QueryTimesOut", INSTR_ERROR_STATUS, {{VI_ERROR_TMO, 5, "x"}}, {"clear", "query"}},
        Report{"TimeOut",
               VI_ERROR_TMO,
               {},
               {"clear", "box Time Out !"},
               {"The instrument did not answer in time (VI_ERROR_TMO, 0xBFFF0015)."}},
        Report{"OtherError", VI_ERROR_IO, {}, {"box API failure."}, {"Input/output error (VI_ERROR_IO, 0xBFFF003E)."}},
        Report{"InvalidSession",
               VI_ERROR_INV_OBJECT,
               {},
               {"box API failure."},
               {"The session is not valid (VI_ERROR_INV_OBJECT, 0xBFFF000E)."}},
        // A LAN instrument gone away: the box says so, not only "API failure.".
        Report{"ConnectionLost",
               VI_ERROR_CONN_LOST,
               {},
               {"box API failure."},
               {"Connection to the instrument was lost (VI_ERROR_CONN_LOST, 0xBFFF00A6)."}},
        Report{"UnknownStatus", ViStatus(0xBFFF7777u), {}, {"box API failure."}, {"Unknown status 0xBFFF7777."}}),
    [](const auto& info) { return std::string(info.param.name); });

// Each reply has code 1, so the loop can only end at its limit. Without kMaxReportedErrors the
// user would have to dismiss boxes forever.
TEST(ReportInstrError, StopsAfterAHundredErrorsFromACardThatNeverEmpties)
{
    RecordingUi ui;
    ScriptedInstr instr(ui.log, {}, true);
    ReportInstrError(instr, ui, INSTR_ERROR_STATUS);
    EXPECT_EQ(ui.messages.size(), std::size_t(kMaxReportedErrors));
    EXPECT_EQ(ui.beeps, kMaxReportedErrors);
    EXPECT_EQ(ui.messages.back(), "Instrument reports error: 1  Stuck");
}

TEST(ReportInstrError, LongMessageIsShownWhole)
{
    RecordingUi ui;
    const std::string message(255, 'm');
    // The smallest 32-bit value is written as a subtraction because 2147483648 does not fit an int
    // before the minus sign is applied. With the 255-character message it gives the longest code
    // next to a long text, and neither may be cut.
    ScriptedInstr instr(ui.log, {{0, -2147483647 - 1, message}}, false);
    ReportInstrError(instr, ui, INSTR_ERROR_STATUS);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0], "Instrument reports error: -2147483648  " + message);
}

}  // namespace
