#pragma once
// One Form C relay of the bank shown: draws the switch diagram with its
// three labels, and switches the relay on the card when a contact is
// clicked.
#include <cstdint>
#include <string>

#include "framework/Button.h"
#include "model/ChannelLabels.h"
#include "ui/PanelContext.h"

class CRelayButton final : public fw::CButton {
public:
    CRelayButton(int position, PanelContext& context);

    // 0 or 1 is taken; any other value keeps a valid state and turns an
    // invalid one into 0. Does not redraw.
    void SetRelayState(std::int32_t value);
    // Does not redraw.
    void SetLabels(const ChannelLabels& labels);

    void DrawItem(int action, unsigned state, const fw::Rect& rect, fw::Canvas& canvas) override;
    void OnLButtonUp(unsigned flags, fw::Point point) override;
    void OnLButtonDblClk(unsigned flags, fw::Point point) override;

    fw::Rect m_rcNc;  // contact circles as last drawn
    fw::Rect m_rcNo;
    fw::Rect m_rcCom;
    double m_dRadius = 0;
    std::int32_t m_nRelayState = 0;  // 0 open (arm on NC), 1 closed (arm on NO)
    std::int32_t m_nPosition;        // 0-7 within the bank
    std::string m_strNc;
    std::string m_strNo;
    std::string m_strCom;
    std::int32_t m_bDblClk = 0;  // a double click on the common contact awaits its release

private:
    PanelContext& m_context;
};
