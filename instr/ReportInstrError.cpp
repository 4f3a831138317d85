/*
 * Chooses how a failed module call is shown, judging by its status. INSTR_ERROR_STATUS drains the
 * instrument's error queue, one box per error; a time-out clears the device and shows the time-out
 * text; other statuses show the general failure text with the status as detail.
 */
#include "instr/ReportInstrError.h"

#include <cstdio>
#include <string>

#include "cvr7316/cvr7316.h"
#include "instr/StatusText.h"
#include "res/Strings.h"
#include "visa/visa.h"

namespace {

std::string ErrorText(std::int32_t code, const std::string& message)
{
    const std::string format = res::LoadString(res::IDS_INSTR_ERROR);
    // The first call only measures. The buffer gets one byte more for the terminator, which the
    // resize drops again.
    const int size = std::snprintf(nullptr, 0, format.c_str(), long(code), message.c_str());
    if (size < 0)
        return format;
    std::string text(std::size_t(size) + 1, '\0');
    std::snprintf(text.data(), text.size(), format.c_str(), long(code), message.c_str());
    text.resize(std::size_t(size));
    return text;
}

void ReportQueuedErrors(CInstr& instr, fw::UserInterface& ui)
{
    instr.DeviceClear();
    // The bound ends the loop even when the instrument keeps returning non-zero codes.
    for (int shown = 0; shown < kMaxReportedErrors; ++shown) {
        std::int32_t code = 0;
        std::string message;
        instr.ErrorQuery(code, message);
        // A failed or timed-out query has already said what it had to.
        if (instr.GetLastStatus() < VI_SUCCESS || code == 0)
            return;
        ui.Beep();
        ui.MessageBox(ErrorText(code, message));
    }
}

// "Connection to the instrument was lost (VI_ERROR_CONN_LOST, 0xBFFF00A6)."
std::string StatusDetail(ViStatus status)
{
    const std::string name = StatusName(status);
    return StatusSentence(status) + (name.empty() ? "" : " (" + name + ", " + StatusHex(status) + ")") + ".";
}

}  // namespace

void ForgetFailedCall(CInstr& instr, ViStatus status)
{
    // Statuses other than a time-out leave the device untouched.
    if (status == VI_ERROR_TMO)
        instr.DeviceClear();
}

void ReportInstrError(CInstr& instr, fw::UserInterface& ui, ViStatus status)
{
    if (status == INSTR_ERROR_STATUS) {
        ReportQueuedErrors(instr, ui);
    } else if (status == VI_ERROR_TMO) {
        ForgetFailedCall(instr, status);
        ui.MessageBoxWithDetail(res::LoadString(res::IDS_TIMEOUT), StatusDetail(status));
    } else {
        // The designed text alone says nothing of why: the status says it.
        ui.MessageBoxWithDetail(res::LoadString(res::IDS_API_FAILURE), StatusDetail(status));
    }
}
