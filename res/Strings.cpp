#include "res/Strings.h"

#include "framework/StringTable.h"

namespace res {
namespace {

constexpr fw::StringEntry kEntries[] = {
    {IDS_SELF_TEST_PASSED, "Self Test Passed."},
    {IDS_STATUS_PANEL, "Status Panel"},
    {IDS_MAIN_PANEL, "Main Panel"},
    {IDS_TIMEOUT, "Time Out !"},
    {IDS_INSTR_ERROR, "Instrument reports error: %ld  %s"},
    {IDS_API_FAILURE, "API failure."},
    {IDS_SWITCHBOX_ID, "CORVANTA,SWITCHBOX"},
    {IDS_R7316_ID, "CORVANTA,R7316"},
    {IDS_NO_DRIVER, "Could not find the instrument driver dll.  Creating non live panel."},
    {IDS_NO_VISA, "Could not find VISA.DLL.  Creating non live panel."},
    {IDS_RM_FAILED, "Open of default RM failed, creating non live panel."},
    {IDS_NOT_FOUND, "Did not find instrument.  Creating non live panel."},
    {IDS_RELAY_UNKNOWN, "State unknown: the card could not be read"},
    {IDS_CLOSED_REPORTED_OPEN, "Commanded closed, card reports open"},
    {IDS_SWITCHED_OUTSIDE, "Switched outside the panel"},
    {IDS_OPEN_REPORTED_CLOSED, "Commanded open, card reports closed"},
    {IDS_MAIN_TITLE, "CV R7316A"},
    {IDS_APP_TITLE, "CV R7316 SFP"},
};

constexpr fw::StringTable kTable{kEntries};

}  // namespace

std::string LoadString(unsigned id)
{
    return kTable.Load(id);
}

}  // namespace res
