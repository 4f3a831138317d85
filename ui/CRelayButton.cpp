#include "ui/CRelayButton.h"

#include <optional>

#include "framework/Canvas.h"
#include "framework/UserException.h"
#include "framework/WinApp.h"
#include "instr/ChannelText.h"
#include "instr/ReportInstrError.h"
#include "model/CPan1Obj.h"
#include "model/PanelCasts.h"
#include "res/Strings.h"
#include "ui/RelayButtonGeometry.h"
#include "ui/RelayLabelFit.h"
#include "visa/visa.h"

namespace {

constexpr fw::COLORREF kFace = fw::RGB(192, 192, 192);
constexpr fw::COLORREF kBlack = fw::RGB(0, 0, 0);
constexpr fw::COLORREF kYellow = fw::RGB(255, 255, 0);
constexpr fw::COLORREF kBlue = fw::RGB(0, 0, 255);

// The moment of the press: selected and focused, nothing new to show.
constexpr unsigned kPressedState = fw::ODS_SELECTED | fw::ODS_FOCUS;

}  // namespace

CRelayButton::CRelayButton(int position, PanelContext& context) : m_nPosition(position), m_context(context) {}

void CRelayButton::SetRelayState(std::int32_t value)
{
    if (value == 0 || value == 1)
        m_nRelayState = value;
    else if (m_nRelayState != 0 && m_nRelayState != 1)
        m_nRelayState = 0;
}

void CRelayButton::SetLabels(const ChannelLabels& labels)
{
    m_strNc = std::string(LabelText(labels.nc));
    m_strNo = std::string(LabelText(labels.no));
    m_strCom = std::string(LabelText(labels.com));
}

void CRelayButton::DrawItem(int action, unsigned state, const fw::Rect& rect, fw::Canvas& canvas)
{
    if (action == fw::ODA_FOCUS || (action == fw::ODA_SELECT && state == kPressedState))
        return;
    const bool whole = (action & fw::ODA_DRAWENTIRE) != 0;
    const int W = rect.Width();
    const int H = rect.Height();
    const fw::Pen shadow{fw::GetPanelColor(fw::kButtonShadow), 4};
    const fw::Pen highlight{fw::GetPanelColor(fw::kButtonHighlight), 4};
    const fw::Pen thinBlack{kBlack, 1};
    fw::CanvasStateSaver saved(canvas);

    // Labels too wide for the diagram come in a smaller size of the font.
    const RelayLabelExtents extents = SelectLabelFont(canvas, W, H, m_strCom, m_strNc, m_strNo).extents;
    const RelayButtonGeometry geo = ComputeRelayGeometry(W, H, extents, m_nRelayState);
    m_dRadius = geo.r;
    const fw::Rect client{0, 0, W, H};

    if (whole) {
        canvas.SelectPen(thinBlack);
        canvas.SelectBrush({kFace});
        canvas.Rectangle(client);
        canvas.SelectPen(shadow);
        canvas.MoveTo({0, H});
        canvas.LineTo({0, 0});
        canvas.LineTo({W, 0});
        canvas.SelectPen(highlight);
        canvas.LineTo({W, H});
        canvas.LineTo({0, H});
        if (!m_strCom.empty())
            canvas.DrawText(geo.comLabel, m_strCom, kBlack, client);
    }
    m_rcCom = geo.rcCom;
    if (!whole)
        canvas.FillRect(geo.partialErase, kFace);
    m_rcNc = geo.rcNc;
    m_rcNo = geo.rcNo;

    canvas.SelectPen(thinBlack);
    canvas.SelectBrush({kBlue});
    if (m_nRelayState != 0)
        canvas.Ellipse(m_rcNc);
    if (whole && !m_strNc.empty())
        canvas.DrawText(geo.ncLabel, m_strNc, kBlack, client);
    if (m_nRelayState == 0)
        canvas.Ellipse(m_rcNo);
    if (whole && !m_strNo.empty())
        canvas.DrawText(geo.noLabel, m_strNo, kBlack, client);

    const std::pair<const std::array<fw::Point, 3>&, fw::Pen> strokes[] = {
        {geo.armHighlight, highlight},
        {geo.armShadow, shadow},
        {geo.arm, fw::Pen{kBlack, 4}},
        {geo.arm, fw::Pen{kYellow, 2}},
    };
    for (const auto& [path, pen] : strokes) {
        canvas.SelectPen(pen);
        canvas.Polyline(path);
    }

    canvas.SelectPen(thinBlack);
    canvas.SelectBrush({kYellow});
    canvas.Ellipse(m_nRelayState == 0 ? m_rcNc : m_rcNo);
    canvas.Ellipse(m_rcCom);
}

void CRelayButton::OnLButtonUp(unsigned flags, fw::Point point)
{
    CInstr& instr = m_context.instr;
    CPan1Obj* panel = ToPan1Obj(m_context.panels.FindPanel(res::LoadString(res::IDS_MAIN_PANEL)), m_context.ui);
    if (!panel)
        return;  // fatal: the program is ending, touch nothing

    std::optional<fw::WaitCursor> wait;
    if (!m_bDblClk)
        wait.emplace(m_context.ui);

    // The standard release redraws only a pushed button; the second click
    // of a double click pushes nothing, so then the button redraws itself
    // whenever what it shows is not its state.
    const bool pushed = (GetItemState() & fw::ODS_SELECTED) != 0;
    const std::int32_t oldState = m_nRelayState;
    std::int32_t shown = oldState;
    if (m_rcNc.Contains(point)) {
        m_nRelayState = 0;
    } else if (m_rcNo.Contains(point)) {
        m_nRelayState = 1;
    } else if (m_rcCom.Contains(point)) {
        m_nRelayState = m_nRelayState == 0 ? 1 : 0;
        if (m_bDblClk) {
            RedrawNow();
            shown = m_nRelayState;
        }
    }
    const auto showState = [&] {
        if (!pushed && shown != m_nRelayState)
            RedrawNow();
    };

    try {
        const std::int32_t channel = ChannelNumber(instr.GetCardNumber(), ChannelIndex(panel->m_nBank, m_nPosition));
        if (m_nRelayState != 0)
            instr.CloseChannel(channel);
        else
            instr.OpenChannel(channel);
    } catch (const fw::CUserException&) {
        const ViStatus status = instr.GetLastStatus();
        if (status == VI_ERROR_TMO)
            m_nRelayState = oldState;
        m_bDblClk = 0;
        ReportInstrError(instr, m_context.ui, status);
        // After a double click on the common contact the toggled arm is
        // on the screen; a time-out must show the restored one.
        showState();
        return;
    }
    panel->m_nState[std::size_t(ChannelIndex(panel->m_nBank, m_nPosition))] = m_nRelayState;
    fw::CButton::OnLButtonUp(flags, point);
    m_bDblClk = 0;
    showState();
}

void CRelayButton::OnLButtonDblClk(unsigned flags, fw::Point point)
{
    if (m_rcCom.Contains(point))
        m_bDblClk = 1;
    fw::CButton::OnLButtonDblClk(flags, point);
}
