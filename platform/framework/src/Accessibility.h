#pragma once
// What assistive technology sees of the drawn controls: Qt knows nothing
// of what they draw, so their name, description, value and checked state
// are kept on the widget and read back through an accessible interface of
// our own.
#include <QString>
#include <QWidget>

namespace fw {

// Once, when the Qt application exists.
void InstallAccessibility();

void SetAccessibleValue(QWidget& w, const QString& value);
// -1: not a toggle; 0 or 1: unchecked or checked.
void SetAccessibleChecked(QWidget& w, int checked);

}  // namespace fw
