/*
 * Gives list access by index to a ComboWidget, with strings converted from and to the local 8-bit
 * encoding. Subclassing has to come first: until then changes have no effect, and queries answer
 * zero, CB_ERR or an empty string.
 */
#include "framework/ComboBox.h"

#include "ControlWidgets.h"
#include "framework/Dialog.h"

namespace fw {
namespace {
QComboBox* AsCombo(QWidget* w)
{
    return dynamic_cast<ComboWidget*>(w);
}
}  // namespace

bool CComboBox::SubclassDlgItem(int id, CDialog& parent)
{
    return SubclassWindow(parent.ClaimItem(id, *this));
}

bool CComboBox::SubclassWindow(QWidget* comboWidget)
{
    auto* c = AsCombo(comboWidget);
    if (c)
        AttachWidget(c);
    return c != nullptr;
}

int CComboBox::AddString(const std::string& text)
{
    auto* c = AsCombo(Widget());
    if (!c)
        return CB_ERR;
    c->addItem(QString::fromLocal8Bit(text.c_str()));
    // QComboBox selects the first item added to an empty list by itself; later additions leave the
    // selection alone.
    if (c->count() == 1)
        c->setCurrentIndex(-1);  // a new list has no selection until one is set
    return c->count() - 1;
}

void CComboBox::ResetContent()
{
    if (auto* c = AsCombo(Widget()))
        c->clear();
}

int CComboBox::GetCount() const
{
    auto* c = AsCombo(Widget());
    return c ? c->count() : 0;
}

int CComboBox::GetCurSel() const
{
    auto* c = AsCombo(Widget());
    return c && c->currentIndex() >= 0 ? c->currentIndex() : CB_ERR;
}

int CComboBox::SetCurSel(int index)
{
    auto* c = AsCombo(Widget());
    if (!c)
        return CB_ERR;
    // An index outside the list clears the selection and still returns CB_ERR: with three items,
    // both -1 and 3 do so.
    if (index < 0 || index >= c->count()) {
        c->setCurrentIndex(-1);
        return CB_ERR;
    }
    c->setCurrentIndex(index);
    return index;
}

std::string CComboBox::GetLBText(int index) const
{
    auto* c = AsCombo(Widget());
    if (!c || index < 0 || index >= c->count())
        return {};
    return c->itemText(index).toLocal8Bit().toStdString();
}

}  // namespace fw
