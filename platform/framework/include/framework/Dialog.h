#pragma once
// Dialogs built from a template: a modeless child (or popup) window, or a
// modal popup that runs until EndDialog. Control objects take over the
// template's controls by id; the dialog hands them their messages.
#include <map>
#include <memory>
#include <span>
#include <string>

#include "framework/DialogTemplate.h"
#include "framework/Wnd.h"

namespace fw {

class Canvas;
class CScrollBar;
class TextMeasures;

// Notification codes a control sends with its id.
inline constexpr int BN_CLICKED = 0;
inline constexpr int BN_DOUBLECLICKED = 5;
inline constexpr int CBN_SELCHANGE = 1;

class CDialog : public CWnd {
public:
    explicit CDialog(const DialogTemplate& dialogTemplate);
    ~CDialog() override;

    // Modeless: a child of parent's client area when the template has
    // WS_CHILD, else a popup over it. Runs OnInitDialog; shows the window
    // when the template has WS_VISIBLE. False when no parent window exists.
    bool Create(CWnd& parent);
    // Modal: a popup over parent (or the screen's centre), run until
    // EndDialog; returns its result. The window is destroyed on return.
    int DoModal(CWnd* parent = nullptr);
    void EndDialog(int result);
    bool IsModal() const { return m_modal; }

    const DialogTemplate& Template() const { return m_template; }

    // The object of a control: the one attached to it, else a plain object
    // of the framework's class for that kind (CScrollBar for a scroll bar).
    // Null for an id the template lacks.
    CWnd* GetDlgItem(int id);
    void SetDlgItemText(int id, const std::string& text);
    std::string GetDlgItemText(int id) const;

    // For control objects taking over a control: the control's widget, or
    // null when the id is unknown or already has an object.
    QWidget* ClaimItem(int id, CWnd& object);
    // The id of a control widget of this dialog, or 0.
    int ItemId(const QWidget* widget) const;

    // Message hooks, called by the framework.
    virtual bool OnInitDialog() { return true; }
    virtual void DoDataExchange() {}
    // Modal: ends the dialog with IDOK / IDCANCEL; modeless: hides it.
    virtual void OnOK();
    virtual void OnCancel();
    // A command from a control or a key (Enter is IDOK, Escape IDCANCEL);
    // true when handled. The default maps IDOK and IDCANCEL to the two above.
    virtual bool OnCommand(int id, int notifyCode);
    // Paints the ground; the default fills it with the dialog colour.
    virtual void OnPaint(Canvas& canvas);
    // Scroll codes SB_* of a horizontal scroll bar.
    virtual void OnHScroll(unsigned code, unsigned position, CScrollBar* scrollBar);
    virtual void OnLButtonDblClk(unsigned flags, Point point);
    // A key (VK_* code) that the focused control left unhandled, or that
    // came with no control focused; true when handled. Tab, Enter and
    // Escape never reach it.
    virtual bool OnKeyDown(unsigned /*key*/) { return false; }

    // Ties the template's static text `caption` to control `id`: assistive
    // technology reads the caption as the control's label.
    void SetCaptionFor(const std::string& caption, int id);

    // Tab visits these controls in this order (the template's order is
    // the default).
    void SetTabOrder(std::span<const int> ids);

    // The text extents the dialog's buttons share: a panel's relays show
    // the same labels, each measured once for them all.
    const std::shared_ptr<TextMeasures>& ButtonTextMeasures();

private:
    void Build(QWidget* parentWidget, bool child);
    void FocusFirstTabStop();

    const DialogTemplate& m_template;
    bool m_modal = false;
    bool m_endRequested = false;
    int m_result = 0;
    class ModalLoop;
    std::unique_ptr<ModalLoop> m_loop;
    std::map<int, QWidget*> m_items;
    std::map<int, CWnd*> m_claimed;
    std::map<int, std::unique_ptr<CWnd>> m_plain;
    std::shared_ptr<TextMeasures> m_buttonMeasures;
};

}  // namespace fw
