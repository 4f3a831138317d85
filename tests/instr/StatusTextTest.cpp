// Every status the program tells of, in each of its forms.
#include <gtest/gtest.h>

#include <string>

#include "cvr7316/cvr7316.h"
#include "instr/StatusText.h"
#include "visa/visa.h"

namespace {

// Runs status codes through the functions that turn them into text, with the expected results held
// in a table of cases. Each row feeds one code to the name, words and description functions; a
// separate test covers the sentence form. A code the program has no name for still yields words, a
// description and a sentence, built around its eight hex digits.
struct StatusCase {
    const char* name;
    ViStatus status;
    // For 0xBFFF7777 the name is empty, the words end in the number, and the description starts
    // with the number where a known code starts with its name.
    std::string statusName, words, description;
};

class StatusTexts : public testing::TestWithParam<StatusCase> {};

TEST_P(StatusTexts, NameWordsAndDescription)
{
    const StatusCase& c = GetParam();
    EXPECT_EQ(StatusName(c.status), c.statusName);
    EXPECT_EQ(StatusWords(c.status), c.words);
    EXPECT_EQ(StatusDescription(c.status), c.description);
}

INSTANTIATE_TEST_SUITE_P(
    Table, StatusTexts,
    testing::Values(
        StatusCase{"Success", VI_SUCCESS, "VI_SUCCESS", "success", "VI_SUCCESS (0x00000000, success)"},
        StatusCase{"NotFound", VI_ERROR_RSRC_NFOUND, "VI_ERROR_RSRC_NFOUND", "resource not found",
                   "VI_ERROR_RSRC_NFOUND (0xBFFF0011, resource not found)"},
        StatusCase{"ConnectionLost", VI_ERROR_CONN_LOST, "VI_ERROR_CONN_LOST", "connection to the instrument was lost",
                   "VI_ERROR_CONN_LOST (0xBFFF00A6, connection to the instrument was lost)"},
        StatusCase{"CardErrors", INSTR_ERROR_STATUS, "INSTR_ERROR_STATUS", "the card reports errors",
                   "INSTR_ERROR_STATUS (0xBFFC0D07, the card reports errors)"},
        StatusCase{"Unknown", ViStatus(0xBFFF7777u), "", "unknown status 0xBFFF7777", "0xBFFF7777 (unknown status)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StatusSentence, StartsWithACapital)
{
    // Only the first letter differs from the StatusWords result.
    EXPECT_EQ(StatusSentence(VI_ERROR_CONN_LOST), "Connection to the instrument was lost");
    EXPECT_EQ(StatusSentence(ViStatus(0xBFFF7777u)), "Unknown status 0xBFFF7777");
}

}  // namespace
