#pragma once
// What assistive technology sees of our controls: Qt knows nothing of what
// the drawn controls draw, so their name, description, text, checked state
// and kind are kept on the widget and read back through accessible
// interfaces of our own. Dialogs, the bank bar and the help page get
// interfaces of their own too (a dialog's role, a bar whose value can be
// set, a document that reads its text).
#include <QString>
#include <QWidget>

#include "framework/Wnd.h"

namespace fw {

// Once, when the Qt application exists.
void InstallAccessibility();

// The text a field or text button shows; a change is announced as the
// text replaced.
void SetAccessibleValue(QWidget& w, const QString& value);
// -1: not a toggle; 0 or 1: unchecked or checked; 2: neither is known.
void SetAccessibleChecked(QWidget& w, int checked);
void SetAccessibleKind(QWidget& w, AccessibleKind kind);
// The help page: a document that reads its text.
void MarkAsDocument(QWidget& w);

}  // namespace fw
