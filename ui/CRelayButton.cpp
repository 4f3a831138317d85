#include "ui/CRelayButton.h"

#include <vector>

#include "framework/Canvas.h"
#include "framework/Keys.h"
#include "framework/WinApp.h"
#include "instr/ChannelText.h"
#include "model/CPan1Obj.h"
#include "res/Strings.h"
#include "ui/RelayButtonGeometry.h"
#include "ui/RelayLabelFit.h"
#include "ui/RelayRelease.h"
#include "ui/RelaySpeech.h"

namespace {

constexpr fw::COLORREF kFace = fw::RGB(192, 192, 192);
constexpr fw::COLORREF kBlack = fw::RGB(0, 0, 0);
constexpr fw::COLORREF kYellow = fw::RGB(255, 255, 0);
constexpr fw::COLORREF kBlue = fw::RGB(0, 0, 255);
// The mismatch frame and the unknown arm: seen at a glance, never mistaken
// for the yellow of a connected contact.
constexpr fw::COLORREF kRed = fw::RGB(255, 0, 0);
constexpr fw::COLORREF kOutsideBlue = fw::RGB(0, 96, 255);
constexpr fw::COLORREF kGrey = fw::RGB(128, 128, 128);

// The moment of the press: selected and focused, nothing new to show.
constexpr unsigned kPressedState = fw::ODS_SELECTED | fw::ODS_FOCUS;

// The frame's edges: top-left from the bottom-left corner, then
// bottom-right back to it.
void DrawEdges(fw::Canvas& canvas, int W, int H, const fw::Pen& topLeft, const fw::Pen& bottomRight)
{
    canvas.SelectPen(topLeft);
    canvas.MoveTo({0, H});
    canvas.LineTo({0, 0});
    canvas.LineTo({W, 0});
    canvas.SelectPen(bottomRight);
    canvas.LineTo({W, H});
    canvas.LineTo({0, H});
}

// The focus mark lies just inside the sunken frame, whose edges show two
// pixels wide.
fw::Rect FocusMarkRect(int W, int H)
{
    return {2, 2, W - 2, H - 2};
}

fw::Point Centre(const fw::Rect& r)
{
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

bool IsSwitchKey(unsigned key)
{
    return key == fw::VK_SPACE || key == fw::VkLetter('C') || key == fw::VkLetter('O');
}

}  // namespace

CRelayButton::CRelayButton(int position, PanelContext& context) : m_nPosition(position), m_context(context) {}

void CRelayButton::SetRelayState(std::int32_t value)
{
    if (value == 0 || value == 1)
        m_nRelayState = value;
    else if (m_nRelayState != 0 && m_nRelayState != 1)
        m_nRelayState = 0;
    Describe();
}

void CRelayButton::SetLabels(const ChannelLabels& labels)
{
    m_strNc = std::string(LabelText(labels.nc));
    m_strNo = std::string(LabelText(labels.no));
    m_strCom = std::string(LabelText(labels.com));
    Describe();
}

void CRelayButton::SetChannel(std::int32_t channel)
{
    m_nChannel = channel;
    Describe();
}

void CRelayButton::Describe()
{
    if (!IsWindow() || m_nChannel < 0)
        return;
    if (m_toldWidget != Widget()) {
        m_toldWidget = Widget();
        m_strToolTip = GetToolTipText();
        m_strToldName.clear();
        m_strToldDescription.clear();
        m_nToldChecked = -1;
    }
    std::string name = RelayAccessibleName(m_nChannel, m_strCom);
    std::string description = RelayAccessibleDescription(m_nRelayState, m_strNc, m_strNo, m_strToolTip,
                                                         m_look == RelayLook::Unknown, IsLivePanel(m_context));
    // A relay nobody could read is neither closed nor open.
    const int checked = m_look == RelayLook::Unknown ? 2 : int(m_nRelayState != 0);
    // Name first: a state is never announced under another relay's name.
    if (name != m_strToldName) {
        SetAccessibleName(name);
        m_strToldName = std::move(name);
    }
    if (description != m_strToldDescription) {
        SetAccessibleDescription(description);
        m_strToldDescription = std::move(description);
    }
    if (checked != m_nToldChecked) {
        SetAccessibleChecked(checked == 2 ? std::nullopt : std::optional<bool>(checked == 1));
        m_nToldChecked = checked;
    }
}

void CRelayButton::ShowCheck(const RelayCheck& check)
{
    m_look = check.Look();
    std::string tip;
    if (m_look == RelayLook::Unknown)
        tip = res::LoadString(res::IDS_RELAY_UNKNOWN);
    else if (m_look == RelayLook::Mismatch)
        tip = res::LoadString(check.commanded != 0 ? res::IDS_CLOSED_REPORTED_OPEN : res::IDS_OPEN_REPORTED_CLOSED);
    else if (m_look == RelayLook::Outside)
        tip = res::LoadString(res::IDS_SWITCHED_OUTSIDE);
    if (!m_strInterlocks.empty())
        tip += (tip.empty() ? "" : "\n") + m_strInterlocks;
    m_strCheckTip = tip;
    ShowToolTip();
}

void CRelayButton::ShowToolTip()
{
    std::string tip = m_strCheckTip;
    if (m_bShortened)
        tip = m_strCom + ", NC " + m_strNc + ", NO " + m_strNo + (tip.empty() ? "" : "\n" + tip);
    if (tip != m_strToolTip || m_toldWidget != Widget()) {
        SetToolTipText(tip);
        m_strToolTip = GetToolTipText();
    }
    Describe();
}

void CRelayButton::DrawItem(int action, unsigned state, const fw::Rect& rect, fw::Canvas& canvas)
{
    if (action == fw::ODA_SELECT && state == kPressedState)
        return;
    // A focus change draws the whole button, with or without the mark.
    const bool whole = (action & (fw::ODA_DRAWENTIRE | fw::ODA_FOCUS)) != 0;
    const int W = rect.Width();
    const int H = rect.Height();
    const fw::Pen shadow{fw::GetPanelColor(fw::kButtonShadow), 4};
    const fw::Pen highlight{fw::GetPanelColor(fw::kButtonHighlight), 4};
    const fw::Pen thinBlack{kBlack, 1};
    // A relay the card contradicts is framed in red instead of the sunken
    // edges.
    // A relay someone else just switched is framed in blue for a while.
    const fw::Pen frame{m_look == RelayLook::Outside ? kOutsideBlue : kRed, 4};
    const bool framed = m_look == RelayLook::Mismatch || m_look == RelayLook::Outside;
    fw::CanvasStateSaver saved(canvas);

    // One size for every relay of the panel; what does not fit in it is
    // shortened, and the tooltip tells it whole.
    const ShownLabels shown = LabelsAsShown(canvas, W, H);
    const RelayLabelExtents& extents = shown.extents;
    const RelayButtonGeometry geo = ComputeRelayGeometry(W, H, extents, m_nRelayState);
    m_dRadius = geo.r;
    const fw::Rect client{0, 0, W, H};

    if (whole) {
        canvas.SelectPen(thinBlack);
        canvas.SelectBrush({kFace});
        canvas.Rectangle(client);
        DrawEdges(canvas, W, H, framed ? frame : shadow, framed ? frame : highlight);
        if (!m_strCom.empty())
            canvas.DrawText(geo.comLabel, shown.com, kBlack, client);
    }
    m_rcCom = geo.rcCom;
    if (!whole) {
        canvas.FillRect(geo.partialErase, kFace);
        // The erase reaches into the left edge; a coloured one is put back.
        if (framed)
            DrawEdges(canvas, W, H, frame, frame);
    }
    m_rcNc = geo.rcNc;
    m_rcNo = geo.rcNo;

    // An unknown relay connects no contact: a grey arm ends between them.
    const bool unknown = m_look == RelayLook::Unknown;
    canvas.SelectPen(thinBlack);
    canvas.SelectBrush({kBlue});
    if (unknown || m_nRelayState != 0)
        canvas.Ellipse(m_rcNc);
    if (whole && !m_strNc.empty())
        canvas.DrawText(geo.ncLabel, shown.nc, kBlack, client);
    if (unknown || m_nRelayState == 0)
        canvas.Ellipse(m_rcNo);
    if (whole && !m_strNo.empty())
        canvas.DrawText(geo.noLabel, shown.no, kBlack, client);

    const std::pair<const std::array<fw::Point, 3>&, fw::Pen> strokes[] = {
        {unknown ? geo.looseArmHighlight : geo.armHighlight, highlight},
        {unknown ? geo.looseArmShadow : geo.armShadow, shadow},
        {unknown ? geo.looseArm : geo.arm, fw::Pen{kBlack, 4}},
        {unknown ? geo.looseArm : geo.arm, fw::Pen{unknown ? kGrey : kYellow, 2}},
    };
    for (const auto& [path, pen] : strokes) {
        canvas.SelectPen(pen);
        canvas.Polyline(path);
    }

    canvas.SelectPen(thinBlack);
    canvas.SelectBrush({unknown ? kGrey : kYellow});
    if (!unknown)
        canvas.Ellipse(m_nRelayState == 0 ? m_rcNc : m_rcNo);
    canvas.Ellipse(m_rcCom);

    if (state & fw::ODS_FOCUS) {
        // The labels start right at the frame: the mark gives way to them.
        std::vector<fw::Rect> labels;
        const auto keep = [&](const std::string& text, fw::Point at, fw::Size extent) {
            if (!text.empty())
                labels.push_back({at.x, at.y, at.x + extent.cx, at.y + extent.cy});
        };
        keep(m_strCom, geo.comLabel, extents.com);
        keep(m_strNc, geo.ncLabel, extents.nc);
        keep(m_strNo, geo.noLabel, extents.no);
        canvas.DrawFocusRect(FocusMarkRect(W, H), labels);
    }
}

ShownLabels CRelayButton::LabelsAsShown(fw::Canvas& canvas, int W, int H)
{
    const int control = canvas.ControlFontPixels();
    const auto select = [&](int px) {
        const fw::FontSpec smaller{"", 0, px};
        canvas.SelectFont(px == control ? nullptr : &smaller);
    };
    const auto extent = [&](const std::string& s) { return s.empty() ? fw::Size{} : canvas.GetTextExtent(s); };
    // Measured once: the labels of every channel never change while the
    // program runs.
    if (m_context.relayLabelPixels == 0) {
        const ChannelLabelTable* table = m_context.switching ? &m_context.switching->Panel().m_labels : nullptr;
        m_context.relayLabelPixels = PanelLabelPixels(W, H, control, table ? kChannelCount : 0, [&](int ch, int px) {
            select(px);
            const ChannelLabels& l = (*table)[std::size_t(ch)];
            return RelayLabelExtents{extent(std::string(LabelText(l.com))), extent(std::string(LabelText(l.nc))),
                                     extent(std::string(LabelText(l.no)))};
        });
    }
    LabelLayout& fit = m_labelLayout;
    if (fit.width != W || fit.height != H || fit.control != control || fit.panelPixels != m_context.relayLabelPixels ||
        fit.com != m_strCom || fit.nc != m_strNc || fit.no != m_strNo) {
        // Labels set on this button alone (not the model's) may need less.
        const int own = SelectLabelFont(canvas, W, H, m_strCom, m_strNc, m_strNo).pixels;
        const int px =
            std::max(std::min(own, m_context.relayLabelPixels), std::min(control, kSmallestPanelLabelPixels));
        select(px);
        fit = {m_strCom,
               m_strNc,
               m_strNo,
               W,
               H,
               control,
               m_context.relayLabelPixels,
               px,
               ShortenToFit(W, H, m_strCom, m_strNc, m_strNo, extent)};
    } else {
        select(fit.pixels);
    }
    if (fit.shown.shortened != m_bShortened) {
        m_bShortened = fit.shown.shortened;
        ShowToolTip();
    }
    return fit.shown;
}

void CRelayButton::OnLButtonUp(unsigned flags, fw::Point point)
{
    if (!m_context.switching)
        return;  // a panel shown without a card to switch
    const RelayRelease release = PlanRelayRelease({m_rcNc, m_rcNo, m_rcCom}, point, m_nRelayState, m_bDblClk != 0);
    // The standard release redraws only a pushed button; the second click
    // of a double click pushes nothing, so then the button redraws itself
    // whenever what it shows is not its state.
    const bool pushed = (GetItemState() & fw::ODS_SELECTED) != 0;
    const RelayLook oldLook = m_look;
    std::int32_t shown = m_nRelayState;
    m_nRelayState = release.state;
    if (release.redraw == ReleaseRedraw::WholeNow) {
        RedrawNow();
        shown = m_nRelayState;
    }

    // The service switches, reads back where its rules say so, tells the
    // user of a failure and hands the model's states to this window.
    SwitchService& switching = *m_context.switching;
    CPan1Obj& panel = switching.Panel();
    const int index = ChannelIndex(panel.m_nBank, m_nPosition);
    // A close the interlocks refuse keeps showing the card's state while
    // its message is up (the box may repaint the button).
    const std::int32_t requested = m_nRelayState;
    if (requested != 0 && switching.CloseRefusal(index))
        m_nRelayState = panel.m_nState[std::size_t(index)];
    const SwitchOutcome outcome =
        switching.SwitchRelay(index, requested, release.busyCursor ? BusyCursor::Show : BusyCursor::None);
    m_bDblClk = 0;
    if (outcome.taken) {
        fw::CButton::OnLButtonUp(flags, point);
        if (pushed)
            shown = m_nRelayState;
    }
    // Shown as the model holds it, also where a failed switch left no
    // read-back to say otherwise.
    SetRelayState(panel.m_nState[std::size_t(index)]);
    ShowCheck(panel.m_check[std::size_t(index)]);
    if (outcome.readBack != ReadBack::NotRun && m_context.refreshShownPanel) {
        m_context.refreshShownPanel();  // the card was read: other relays of the bank may have changed too
        return;
    }
    // A changed look changes the frame, which only a whole drawing paints.
    // A refusal's message box may have repainted the button with the state
    // the click asked for.
    if (outcome.refused || outcome.readBack != ReadBack::NotRun || m_look != oldLook || shown != m_nRelayState)
        RedrawNow();
}

void CRelayButton::OnLButtonDblClk(unsigned flags, fw::Point point)
{
    if (m_rcCom.Contains(point))
        m_bDblClk = 1;
    fw::CButton::OnLButtonDblClk(flags, point);
}

bool CRelayButton::OnKeyDown(unsigned key, bool repeat)
{
    if (!IsSwitchKey(key))
        return false;  // arrows and bank keys belong to the panel
    if (!repeat) {
        PushByKey();
        m_nKeyPushed = key;
    }
    return true;
}

bool CRelayButton::OnKeyUp(unsigned key)
{
    if (!IsSwitchKey(key))
        return false;
    const bool mine = key == m_nKeyPushed;
    m_nKeyPushed = 0;
    // A press the button lost (the focus moved on) operates nothing.
    if (!mine || !(GetItemState() & fw::ODS_SELECTED))
        return true;
    // Exactly a click's release on that contact: one switching path.
    const fw::Rect& contact = key == fw::VK_SPACE ? m_rcCom : key == fw::VkLetter('C') ? m_rcNo : m_rcNc;
    OnLButtonUp(0, Centre(contact));
    return true;
}
