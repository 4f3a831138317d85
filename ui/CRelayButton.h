#pragma once
// One Form C relay of the bank shown: draws the switch diagram with its
// three labels, and tells which contact a click or key asks for: a click on
// a contact, or with the focus on it Space as a click on the common
// contact, C on the normally open one, O on the normally closed one. The
// switching service (PanelContext::switching) does the switching. A relay
// the card contradicts, or whose state is unknown, has a look of its own
// and a tooltip that says why.
#include <cstdint>
#include <string>

#include "framework/Button.h"
#include "model/ChannelLabels.h"
#include "model/RelayCheck.h"
#include "ui/PanelContext.h"
#include "ui/RelayLabelFit.h"

class CRelayButton final : public fw::CButton {
public:
    CRelayButton(int position, PanelContext& context);

    // 0 or 1 is taken; any other value keeps a valid state and turns an
    // invalid one into 0. Does not redraw.
    void SetRelayState(std::int32_t value);
    // Does not redraw.
    void SetLabels(const ChannelLabels& labels);
    // The look and tooltip for what the model knows of this relay. Does
    // not redraw.
    void ShowCheck(const RelayCheck& check);
    // The relay's interlocks in words ("Interlocked with 102 Drain"), added
    // to the tooltip by the next ShowCheck; empty for none.
    void SetInterlockTip(std::string tip) { m_strInterlocks = std::move(tip); }
    // The module channel number shown, for the accessible name only.
    void SetChannel(std::int32_t channel);

    void DrawItem(int action, unsigned state, const fw::Rect& rect, fw::Canvas& canvas) override;
    void OnLButtonUp(unsigned flags, fw::Point point) override;
    void OnLButtonDblClk(unsigned flags, fw::Point point) override;
    // Space, C and O push the button; their release is a release on the
    // common, NO or NC contact.
    bool OnKeyDown(unsigned key, bool repeat) override;
    bool OnKeyUp(unsigned key) override;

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
    RelayLook m_look = RelayLook::Normal;

private:
    // The labels in the panel's one size, shortened where they do not fit.
    ShownLabels LabelsAsShown(fw::Canvas& canvas, int W, int H);
    // The look's tooltip, with the whole labels where they are drawn shortened.
    void ShowToolTip();
    // Tells assistive technology the name and state now shown.
    void Describe();

    // The labels as last fitted, with the labels and sizes they were fitted
    // to: the fit measures text at many sizes, and only new labels or a new
    // size change it.
    struct LabelLayout {
        std::string com, nc, no;
        int width = -1;
        int height = -1;
        int control = -1;
        int panelPixels = -1;
        int pixels = 0;
        ShownLabels shown;
    };
    LabelLayout m_labelLayout;

    PanelContext& m_context;
    std::int32_t m_nChannel = -1;  // -1 until the panel says
    std::string m_strInterlocks;
    std::string m_strCheckTip;  // what the look says
    // What the widget was last given, so that a call with nothing new (the
    // model hands every relay of the bank over at each switch) costs no
    // round trip through Qt.
    const void* m_toldWidget = nullptr;
    std::string m_strToolTip;  // as the widget gives it back
    std::string m_strToldName;
    std::string m_strToldDescription;
    int m_nToldChecked = -1;    // 0 open, 1 closed, 2 unknown
    bool m_bShortened = false;  // a label is drawn shortened
    unsigned m_nKeyPushed = 0;  // the key whose release operates the relay
};
