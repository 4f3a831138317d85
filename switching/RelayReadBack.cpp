#include "switching/RelayReadBack.h"

#include <string>

#include "framework/UserException.h"
#include "instr/ChannelText.h"
#include "instr/ReportInstrError.h"

ReadBack ReadBackRelays(CInstr& instr, fw::UserInterface& ui, CPan1Obj& panel, ReadBackReport report)
{
    std::string reply;
    try {
        instr.QueryClosedChannels(reply);
    } catch (const fw::CUserException&) {
        if (report == ReadBackReport::Tell)
            ReportInstrError(instr, ui, instr.GetLastStatus());
        else
            ForgetFailedCall(instr, instr.GetLastStatus());
        panel.CardNotRead();
        return ReadBack::Failed;
    }
    RelayStates states{};
    if (!ParseClosedFlags(reply, states)) {
        // The module without a card has nothing to tell; a card that
        // answers too little was not read.
        if (instr.IsAttached())
            panel.CardNotRead();
        return ReadBack::Short;
    }
    panel.SetReportedStates(states);
    return ReadBack::Applied;
}
