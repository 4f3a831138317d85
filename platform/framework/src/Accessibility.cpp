#include "Accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include "ControlWidgets.h"
#include "framework/OwnerDraw.h"

namespace fw {
namespace {

constexpr const char* kValue = "fwAccessibleValue";
constexpr const char* kChecked = "fwAccessibleChecked";

int CheckedOf(const QWidget* w)
{
    const QVariant v = w->property(kChecked);
    return v.isValid() ? v.toInt() : -1;
}

class DrawnAccessible final : public QAccessibleWidget {
public:
    DrawnAccessible(QWidget* w, QAccessible::Role role) : QAccessibleWidget(w, role) {}

    QString text(QAccessible::Text t) const override
    {
        const QString value = widget()->property(kValue).toString();
        switch (t) {
        case QAccessible::Name: {
            const QString name = QAccessibleWidget::text(t);
            if (!name.isEmpty())
                return name;
            // A field without a caption is known by what it shows.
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
        }
        if (auto* b = dynamic_cast<const ButtonWidget*>(widget()))
            s.pressed = (b->ItemState() & ODS_SELECTED) != 0;
        return s;
    }
};

QAccessibleInterface* DrawnFactory(const QString&, QObject* object)
{
    if (auto* b = dynamic_cast<ButtonWidget*>(object))
        return new DrawnAccessible(b, QAccessible::Button);
    if (auto* s = dynamic_cast<StaticWidget*>(object))
        return new DrawnAccessible(s, QAccessible::StaticText);
    return nullptr;
}

}  // namespace

void InstallAccessibility()
{
    QAccessible::installFactory(DrawnFactory);
}

void SetAccessibleValue(QWidget& w, const QString& value)
{
    if (w.property(kValue).toString() == value && w.property(kValue).isValid())
        return;
    w.setProperty(kValue, value);
    QAccessibleValueChangeEvent e(&w, value);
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
    QAccessibleStateChangeEvent e(&w, changed);
    QAccessible::updateAccessibility(&e);
}

}  // namespace fw
