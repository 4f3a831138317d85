/*
 * Turns a dialog template into a Qt window with one widget per control, and runs it either
 * modeless or in a nested event loop. Create and DoModal both go through Build, then OnInitDialog,
 * then showing the window and setting the focus. Button clicks, Enter, Escape and the close box
 * arrive at OnCommand, which leads through OnOK or OnCancel to EndDialog. The item lookups share
 * three maps by control id: the widgets themselves, the objects that have claimed one, and
 * wrappers made on demand. Build resets all three, so nothing obtained from an earlier window may
 * be used after it.
 */
#include "framework/Dialog.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>

#include "ControlFont.h"
#include "ControlWidgets.h"
#include "DialogWidget.h"
#include "KeyCodes.h"
#include "QtCanvas.h"
#include "framework/Button.h"
#include "framework/ComboBox.h"
#include "framework/DialogUnits.h"
#include "framework/FrameWnd.h"
#include "framework/ScrollBar.h"
#include "framework/Static.h"
#include "framework/UserInterface.h"
#include "framework/WindowStyles.h"

namespace fw {
namespace {

QRect PixelRect(int x, int y, int cx, int cy)
{
    const Rect r = DluToPixels(x, y, cx, cy);
    return QRect(r.left, r.top, r.Width(), r.Height());
}

// A control without an object of its own class, seen through GetDlgItem.
class PlainItem final : public CWnd {
public:
    explicit PlainItem(QWidget* w) { AttachWidget(w); }
};

QWidget* MakeControl(const ControlTemplate& c, QWidget* parent, CDialog& dialog)
{
    const QString text = QString::fromLocal8Bit(c.text ? c.text : "");
    const bool tab = (c.style & WS_TABSTOP) != 0;
    QWidget* w = nullptr;
    switch (c.kind) {
    case ControlKind::Static:
        w = new StaticWidget(parent, text);
        break;
    case ControlKind::Text: {
        auto* label = new QLabel(StripMnemonic(text), parent);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // A left-aligned static text breaks its lines at blanks.
        label->setWordWrap(true);
        label->setAutoFillBackground(true);
        w = label;
        break;
    }
    case ControlKind::PushButton: {
        auto* b = new QPushButton(text, parent);
        // An auto-default button becomes the default when it gets the focus. With that off, the
        // template's BS_DEFPUSHBUTTON alone decides which button Enter falls back to in
        // keyPressEvent.
        b->setAutoDefault(false);
        b->setDefault((c.style & BS_DEFPUSHBUTTON) != 0);
        // The id is copied, but the dialog is held by reference and must outlive the button. With
        // the button as context, the connection ends when the button is deleted.
        QObject::connect(b, &QPushButton::clicked, b, [&dialog, id = c.id] { dialog.OnCommand(id, BN_CLICKED); });
        w = b;
        break;
    }
    case ControlKind::OwnerDrawButton:
        w = new ButtonWidget(parent, dialog, c.id);
        break;
    case ControlKind::HScrollBar:
        w = new ScrollBarWidget(parent, dialog, c.id);
        break;
    case ControlKind::DropDownList:
        w = new ComboWidget(parent, dialog, c.id);
        break;
    }
    // StrongFocus takes the focus by Tab and by click. A control without WS_TABSTOP can still be
    // clicked into, except for the two static kinds, which never take the focus. FocusFirstTabStop
    // relies on this policy.
    w->setFocusPolicy(
        tab ? Qt::StrongFocus
            : (c.kind == ControlKind::Static || c.kind == ControlKind::Text ? Qt::NoFocus : Qt::ClickFocus));
    if (c.kind == ControlKind::DropDownList) {
        // The template's height is that of the dropped list; the field
        // itself is one line.
        const QRect r = PixelRect(c.x, c.y, c.cx, c.cy);
        w->setGeometry(r.x(), r.y(), r.width(), std::min(r.height(), w->sizeHint().height()));
    } else {
        w->setGeometry(PixelRect(c.x, c.y, c.cx, c.cy));
    }
    w->setObjectName(QStringLiteral("item_%1").arg(c.id));
    return w;
}

}  // namespace

// Exists only while DoModal waits, so a null m_loop tells EndDialog that there is no loop to
// leave.
class CDialog::ModalLoop {
public:
    QEventLoop loop;
};

CDialog::CDialog(const DialogTemplate& dialogTemplate) : m_template(dialogTemplate) {}

// Made at the first call and then handed out again, so all callers share one store of measured
// texts. The shared pointer lets a caller keep it longer than the dialog lives.
const std::shared_ptr<TextMeasures>& CDialog::ButtonTextMeasures()
{
    if (!m_buttonMeasures)
        m_buttonMeasures = std::make_shared<TextMeasures>();
    return m_buttonMeasures;
}

CDialog::~CDialog()
{
    // The wrappers are owned and destroyed here, while m_items holds plain pointers, so clearing
    // it deletes no widget.
    m_plain.clear();
    m_items.clear();
}

// Clears the maps first, so that one dialog object can be built more than once and its items
// claimed anew each time. Pointers that GetDlgItem returned for its own wrappers are invalid from
// here on.
void CDialog::Build(QWidget* parentWidget, bool child)
{
    m_plain.clear();
    m_claimed.clear();
    m_items.clear();
    // A popup gets no Qt parent, so Qt does not delete it along with the owner's window;
    // parentWidget then serves only to place it.
    auto* w = new DialogWidget(child ? parentWidget : nullptr, *this);
    w->setFont(ControlFont());
    w->setObjectName(QStringLiteral("dialog_%1").arg(m_template.id));
    const QRect r = PixelRect(m_template.x, m_template.y, m_template.cx, m_template.cy);
    if (child) {
        w->setGeometry(r);
    } else {
        w->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
        w->setWindowTitle(QString::fromLocal8Bit(m_template.caption ? m_template.caption : ""));
        w->setFixedSize(r.size());
        // A popup whose template gives a position sits there relative to
        // the owner's client area; one at (0, 0) is centred on the owner.
        QWidget* anchor = parentWidget ? parentWidget->window() : nullptr;
        // Centring example: an owner of 800 x 600 at (100, 50) has its centre at (499, 349), so a
        // dialog of 300 x 200 goes to (349, 249). Without an owner no position is set here.
        if (anchor && (m_template.x != 0 || m_template.y != 0))
            w->move(parentWidget->mapToGlobal(r.topLeft()));
        else if (anchor)
            w->move(anchor->geometry().center() - QPoint(r.width() / 2, r.height() / 2));
    }
    for (const auto& c : m_template.controls) {
        QWidget* item = MakeControl(c, w, *this);
        // IDC_STATIC does not identify a single control, so such items cannot be looked up by id.
        // If another id occurs twice, the later control replaces the earlier one in the map.
        if (c.id != IDC_STATIC)
            m_items[c.id] = item;
    }
    AttachWidget(w);
}

// Returns false when the parent has no widget to build on, or when OnInitDialog destroyed the
// window. A template without WS_VISIBLE is built but stays hidden until it is shown by other
// means.
bool CDialog::Create(CWnd& parent)
{
    QWidget* parentWidget = parent.Widget();
    if (auto* frame = dynamic_cast<CFrameWnd*>(&parent))
        parentWidget = frame->ClientParent();
    if (!parentWidget)
        return false;
    m_modal = false;
    Build(parentWidget, (m_template.style & WS_CHILD) != 0);
    // OnInitDialog can run arbitrary dialog code, including code that deletes the window. The
    // QPointer turns null in that case, where a plain pointer would dangle.
    QPointer<QWidget> w(Widget());
    const bool setFocus = OnInitDialog();
    if (!w)
        return false;
    if (m_template.style & WS_VISIBLE)
        w->show();
    if (setFocus)
        FocusFirstTabStop();
    return true;
}

int CDialog::DoModal(CWnd* parent)
{
    QWidget* parentWidget = parent ? parent->Widget() : nullptr;
    if (auto* frame = dynamic_cast<CFrameWnd*>(parent); frame && frame->ClientParent())
        parentWidget = frame->ClientParent();
    m_modal = true;
    m_endRequested = false;
    // The answer if the window goes away without EndDialog having been called.
    m_result = IDCANCEL;
    Build(parentWidget, false);
    QPointer<QWidget> w(Widget());
    w->setWindowModality(Qt::ApplicationModal);
    const bool setFocus = OnInitDialog();
    if (!w)
        return m_result;
    w->show();
    if (setFocus)
        FocusFirstTabStop();
    // An EndDialog during OnInitDialog found no loop to exit and left only the flag. Entering the
    // loop regardless would wait for a second EndDialog.
    if (!m_endRequested) {  // OnInitDialog may have ended it already
        m_loop = std::make_unique<ModalLoop>();
        m_loop->loop.exec();
        m_loop.reset();
    }
    if (w)
        DestroyWindow();
    m_modal = false;
    return m_result;
}

// Walks the template, not the map, because the first tab stop is meant in template order. An order
// given through SetTabOrder does not change which control is chosen here.
void CDialog::FocusFirstTabStop()
{
    for (const auto& c : m_template.controls) {
        auto it = m_items.find(c.id);
        if (it != m_items.end() && (it->second->focusPolicy() & Qt::TabFocus)) {
            it->second->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

// Links each id to the one before it. Unknown ids are skipped without breaking the chain: for {1,
// 99, 3} with no item 99, item 1 is followed by item 3.
void CDialog::SetTabOrder(std::span<const int> ids)
{
    QWidget* previous = nullptr;
    for (int id : ids) {
        auto it = m_items.find(id);
        if (it == m_items.end())
            continue;
        if (previous)
            QWidget::setTabOrder(previous, it->second);
        previous = it->second;
    }
}

// Finds the label by its text, since labels with IDC_STATIC have no entry in m_items. Their texts
// went through StripMnemonic when set, so the caption must too before comparing. Every direct
// child label with that text gets the control as its buddy.
void CDialog::SetCaptionFor(const std::string& caption, int id)
{
    auto item = m_items.find(id);
    if (item == m_items.end() || !Widget())
        return;
    const QString text = StripMnemonic(QString::fromLocal8Bit(caption.c_str()));
    for (QLabel* label : Widget()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        if (label->text() == text)
            label->setBuddy(item->second);
}

// A modeless dialog is only hidden and keeps its window. A modal one still has its window when
// this returns: DoModal destroys it once the loop has ended, and returns m_result.
void CDialog::EndDialog(int result)
{
    m_result = result;
    if (!m_modal) {
        ShowWindow(false);
        return;
    }
    m_endRequested = true;
    if (m_loop)
        m_loop->loop.exit(result);
}

// Looks for a claimed object first, then a wrapper made earlier, and only then makes one, so
// repeated calls give the same pointer. Scroll bars and combo boxes get a wrapper of their own
// class, so that callers can cast to it. The dialog owns the wrappers; null means no such item.
CWnd* CDialog::GetDlgItem(int id)
{
    if (auto it = m_claimed.find(id); it != m_claimed.end())
        return it->second;
    if (auto it = m_plain.find(id); it != m_plain.end())
        return it->second.get();
    auto item = m_items.find(id);
    if (item == m_items.end())
        return nullptr;
    QWidget* w = item->second;
    std::unique_ptr<CWnd> plain;
    if (dynamic_cast<ScrollBarWidget*>(w)) {
        auto sb = std::make_unique<CScrollBar>();
        sb->SubclassWindow(w);
        plain = std::move(sb);
    } else if (dynamic_cast<ComboWidget*>(w)) {
        auto cb = std::make_unique<CComboBox>();
        cb->SubclassWindow(w);
        plain = std::move(cb);
    } else {
        plain = std::make_unique<PlainItem>(w);
    }
    CWnd* result = plain.get();
    m_plain[id] = std::move(plain);
    return result;
}

// Allows one object per control: it returns null if the id is unknown, already claimed, or already
// wrapped by GetDlgItem. Claims must therefore come before the first GetDlgItem for that id. The
// object is not owned and has to stay alive as long as lookups may return it.
QWidget* CDialog::ClaimItem(int id, CWnd& object)
{
    auto item = m_items.find(id);
    if (item == m_items.end() || m_claimed.count(id) || m_plain.count(id))
        return nullptr;
    m_claimed[id] = &object;
    return item->second;
}

// The reverse of the id lookup; 0 means the widget is not a registered item.
int CDialog::ItemId(const QWidget* widget) const
{
    for (const auto& [id, w] : m_items)
        if (w == widget)
            return id;
    return 0;
}

// Labels lose their mnemonic here, while a StaticWidget gets the text whole and GetDlgItemText
// strips it on reading. Unknown ids and other kinds of control are ignored.
void CDialog::SetDlgItemText(int id, const std::string& text)
{
    auto item = m_items.find(id);
    if (item == m_items.end())
        return;
    const QString t = QString::fromLocal8Bit(text.c_str());
    if (auto* label = dynamic_cast<QLabel*>(item->second))
        label->setText(StripMnemonic(t));
    else if (auto* st = dynamic_cast<StaticWidget*>(item->second))
        st->SetText(t);
    else if (auto* b = dynamic_cast<QPushButton*>(item->second))
        b->setText(t);
}

std::string CDialog::GetDlgItemText(int id) const
{
    auto item = m_items.find(id);
    if (item == m_items.end())
        return {};
    if (auto* label = dynamic_cast<QLabel*>(item->second))
        return label->text().toLocal8Bit().toStdString();
    if (auto* st = dynamic_cast<StaticWidget*>(item->second))
        return StripMnemonic(st->Text()).toLocal8Bit().toStdString();
    if (auto* b = dynamic_cast<QPushButton*>(item->second))
        return b->text().toLocal8Bit().toStdString();
    return {};
}

void CDialog::OnOK()
{
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

// True means handled. An override has to pass IDOK and IDCANCEL on to this one, or end the dialog
// itself, for Enter, Escape and the close box to work.
bool CDialog::OnCommand(int id, int)
{
    if (id == IDOK) {
        OnOK();
        return true;
    }
    if (id == IDCANCEL) {
        OnCancel();
        return true;
    }
    return false;
}

void CDialog::OnPaint(Canvas& canvas)
{
    canvas.FillRect(GetClientRect(), DialogGround());
}

void CDialog::OnHScroll(unsigned, unsigned, CScrollBar*) {}

void CDialog::OnLButtonDblClk(unsigned, Point) {}

// --- DialogWidget --------------------------------------------------------

DialogWidget::DialogWidget(QWidget* parent, CDialog& owner) : QWidget(parent), m_owner(owner)
{
    // Promises Qt that each paint covers every pixel, so Qt does not erase first. CDialog::OnPaint
    // keeps this by filling the client area, and an override must cover it as well.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void DialogWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QtCanvas canvas(painter, font());
    m_owner.OnPaint(canvas);
}

void DialogWidget::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Escape:
        m_owner.OnCommand(IDCANCEL, BN_CLICKED);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // A click on a disabled button does nothing, yet the key counts as used: with a disabled
        // default button, Enter does not go on to IDOK.
        if (auto* b = qobject_cast<QPushButton*>(focusWidget()); b && isAncestorOf(b)) {
            b->click();
            return;
        }
        for (auto* b : findChildren<QPushButton*>())
            if (b->isDefault()) {
                b->click();
                return;
            }
        m_owner.OnCommand(IDOK, BN_CLICKED);
        return;
    }
    default:
        // A key without a virtual key code, or one OnKeyDown declines, goes to QWidget, which lets
        // it travel on to the parent widget.
        if (const unsigned key = VirtualKey(*e); key && m_owner.OnKeyDown(key))
            return;
        QWidget::keyPressEvent(e);
    }
}

void DialogWidget::mouseDoubleClickEvent(QMouseEvent* e)
{
    unsigned flags = (e->buttons() & Qt::LeftButton) ? MK_LBUTTON : 0u;
    m_owner.OnLButtonDblClk(flags, {int(e->position().x()), int(e->position().y())});
}

void DialogWidget::closeEvent(QCloseEvent* e)
{
    // The close box is Cancel; the dialog decides what that means.
    e->ignore();
    // As the event is ignored, Qt leaves the window open; it goes only if the command leads to
    // EndDialog.
    m_owner.OnCommand(IDCANCEL, BN_CLICKED);
}

}  // namespace fw
