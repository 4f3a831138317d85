#include "Accessibility.h"

#include <algorithm>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QTextEdit>

#include "ControlWidgets.h"
#include "DialogWidget.h"
#include "framework/OwnerDraw.h"

namespace fw {
namespace {

constexpr const char* kValue = "fwAccessibleValue";
constexpr const char* kChecked = "fwAccessibleChecked";
constexpr const char* kKind = "fwAccessibleKind";
constexpr const char* kDocument = "fwAccessibleDocument";
constexpr int kMixed = 2;

int CheckedOf(const QWidget* w)
{
    const QVariant v = w->property(kChecked);
    return v.isValid() ? v.toInt() : -1;
}

AccessibleKind KindOf(const QWidget* w)
{
    const QVariant v = w->property(kKind);
    return v.isValid() ? AccessibleKind(v.toInt()) : AccessibleKind::Plain;
}

// Text that can be read but not edited, selected or moved through with a
// caret: what a field shows, or the help page.
class ReadOnlyText : public QAccessibleTextInterface {
public:
    virtual QString Content() const = 0;

    void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override
    {
        const QString content = Content();
        // An end of -1 (or past the text) reads to the end.
        const int end = endOffset < 0 || endOffset > content.size() ? int(content.size()) : endOffset;
        const int start = std::clamp(startOffset, 0, end);
        return content.mid(start, end - start);
    }
    int characterCount() const override { return int(Content().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* startOffset, int* endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }
};

// The drawn controls: owner-drawn buttons (push buttons, relays, the lamp)
// and the framed fields.
class DrawnAccessible final : public QAccessibleWidget, public ReadOnlyText {
public:
    explicit DrawnAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::StaticText) {}

    QAccessible::Role role() const override
    {
        if (!Button())
            return QAccessible::StaticText;
        switch (KindOf(widget())) {
        case AccessibleKind::Toggle:
            // A switch that is either way: what Qt makes of its own
            // checkable buttons, and what readers announce with its state.
            return QAccessible::CheckBox;
        case AccessibleKind::Indicator:
            return QAccessible::StatusBar;
        default:
            return QAccessible::Button;
        }
    }

    QString text(QAccessible::Text t) const override
    {
        const QString value = widget()->property(kValue).toString();
        switch (t) {
        case QAccessible::Name: {
            // Its own name, else its caption.
            const QString name = QAccessibleWidget::text(t);
            if (!name.isEmpty())
                return name;
            // A field with neither is known by what it shows.
            if (!value.isEmpty())
                return value;
            if (auto* s = dynamic_cast<const StaticWidget*>(widget()))
                return StripMnemonic(s->Text());
            return name;
        }
        case QAccessible::Value:
            return value;
        default:
            return QAccessibleWidget::text(t);
        }
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        const int checked = CheckedOf(widget());
        if (checked >= 0) {
            s.checkable = true;
            s.checked = checked == 1;
            s.checkStateMixed = checked == kMixed;
        }
        if (const ButtonWidget* b = Button())
            s.pressed = (b->ItemState() & ODS_SELECTED) != 0;
        else
            s.readOnly = true;
        switch (KindOf(widget())) {
        case AccessibleKind::Indicator:
            s.focusable = false;
            s.focused = false;
            break;
        case AccessibleKind::Decorative:
            s.invisible = true;
            break;
        default:
            break;
        }
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TextInterface && HasText())
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QStringList actionNames() const override
    {
        const AccessibleKind kind = KindOf(widget());
        if (kind == AccessibleKind::Indicator)
            return {};
        QStringList names;
        if (Button() && widget()->isEnabled()) {
            if (kind == AccessibleKind::Toggle)
                names << toggleAction();
            names << pressAction();
        }
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& name) override
    {
        ButtonWidget* b = Button();
        if (!b || !actionNames().contains(name) || (name != pressAction() && name != toggleAction())) {
            QAccessibleWidget::doAction(name);
            return;
        }
        // Run once the caller has its answer: what the button does may
        // show a message box, and an assistive tool must not wait on it.
        QPointer<ButtonWidget> alive(b);
        QMetaObject::invokeMethod(
            b,
            [alive] {
                if (alive)
                    alive->PressAsSpace();
            },
            Qt::QueuedConnection);
    }

    QString Content() const override
    {
        const QVariant value = widget()->property(kValue);
        if (value.isValid())
            return value.toString();
        if (auto* s = dynamic_cast<const StaticWidget*>(widget()))
            return StripMnemonic(s->Text());
        return {};
    }

private:
    ButtonWidget* Button() const { return dynamic_cast<ButtonWidget*>(widget()); }
    // Fields always; a button only when it shows a text of its own.
    bool HasText() const { return !Button() || widget()->property(kValue).isValid(); }
};

// A dialog: a window of its own, or a panel in the main window. Its
// decorative controls are left out of its children.
class DialogAccessible final : public QAccessibleWidget {
public:
    explicit DialogAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::Dialog) {}

    QAccessible::Role role() const override { return widget()->isWindow() ? QAccessible::Dialog : QAccessible::Pane; }
    int childCount() const override { return int(Children().size()); }
    QAccessibleInterface* child(int index) const override
    {
        const QList<QWidget*> children = Children();
        return index >= 0 && index < children.size() ? QAccessible::queryAccessibleInterface(children[index]) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!child || !child->object() || !child->object()->isWidgetType())
            return -1;
        return int(Children().indexOf(static_cast<QWidget*>(child->object())));
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        const QList<QWidget*> children = Children();
        // The last one is on top.
        for (auto it = children.crbegin(); it != children.crend(); ++it) {
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(*it);
            if (iface && !iface->state().invisible && iface->rect().contains(x, y))
                return iface;
        }
        return nullptr;
    }

private:
    QList<QWidget*> Children() const
    {
        QList<QWidget*> out;
        for (QObject* o : widget()->children()) {
            auto* w = qobject_cast<QWidget*>(o);
            if (w && !w->isWindow() && KindOf(w) != AccessibleKind::Decorative)
                out.append(w);
        }
        return out;
    }
};

// A scroll bar whose value an assistive tool may set: the dialog hears it
// as the thumb dropped there, so the bank follows as it does for the keys.
class ScrollBarAccessible final : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit ScrollBarAccessible(ScrollBarWidget* w) : QAccessibleWidget(w, QAccessible::ScrollBar) {}

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return QString::number(Bar()->value());
        return QAccessibleWidget::text(t);
    }
    QVariant currentValue() const override { return Bar()->value(); }
    void setCurrentValue(const QVariant& value) override { Bar()->DropThumbAt(value.toInt()); }
    QVariant maximumValue() const override { return Bar()->maximum(); }
    QVariant minimumValue() const override { return Bar()->minimum(); }
    QVariant minimumStepSize() const override { return Bar()->singleStep(); }

private:
    ScrollBarWidget* Bar() const { return static_cast<ScrollBarWidget*>(widget()); }
};

// The help page: a document that reads its text.
class DocumentAccessible final : public QAccessibleWidget, public ReadOnlyText {
public:
    explicit DocumentAccessible(QTextEdit* w) : QAccessibleWidget(w, QAccessible::Document) {}

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        s.multiLine = true;
        return s;
    }
    QString Content() const override { return static_cast<QTextEdit*>(widget())->toPlainText(); }
};

QAccessibleInterface* Factory(const QString&, QObject* object)
{
    if (auto* b = dynamic_cast<ButtonWidget*>(object))
        return new DrawnAccessible(b);
    if (auto* s = dynamic_cast<StaticWidget*>(object))
        return new DrawnAccessible(s);
    if (auto* d = dynamic_cast<DialogWidget*>(object))
        return new DialogAccessible(d);
    if (auto* bar = dynamic_cast<ScrollBarWidget*>(object))
        return new ScrollBarAccessible(bar);
    if (auto* t = qobject_cast<QTextEdit*>(object); t && t->property(kDocument).toBool())
        return new DocumentAccessible(t);
    return nullptr;
}

}  // namespace

void InstallAccessibility()
{
    QAccessible::installFactory(Factory);
}

void SetAccessibleValue(QWidget& w, const QString& value)
{
    const QVariant old = w.property(kValue);
    if (old.isValid() && old.toString() == value)
        return;
    w.setProperty(kValue, value);
    QAccessibleTextUpdateEvent e(&w, 0, old.toString(), value);
    QAccessible::updateAccessibility(&e);
    // Known by its value: the name changed with it.
    if (w.accessibleName().isEmpty()) {
        QAccessibleEvent named(&w, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&named);
    }
}

void SetAccessibleChecked(QWidget& w, int checked)
{
    const int old = CheckedOf(&w);
    if (old == checked)
        return;
    w.setProperty(kChecked, checked);
    QAccessible::State changed;
    changed.checkable = old < 0;
    changed.checked = true;
    changed.checkStateMixed = old == kMixed || checked == kMixed;
    QAccessibleStateChangeEvent e(&w, changed);
    QAccessible::updateAccessibility(&e);
}

void SetAccessibleKind(QWidget& w, AccessibleKind kind)
{
    w.setProperty(kKind, int(kind));
    // A lamp is looked at, never worked: a click leaves the focus where it is.
    if (kind == AccessibleKind::Indicator)
        w.setFocusPolicy(Qt::NoFocus);
}

void MarkAsDocument(QWidget& w)
{
    w.setProperty(kDocument, true);
}

}  // namespace fw
