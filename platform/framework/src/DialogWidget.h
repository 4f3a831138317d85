#pragma once
// The window of a dialog: paints through its OnPaint, maps Escape to
// IDCANCEL and Enter to the focused push button, the default push button
// or IDOK, and the close box to IDCANCEL.
#include <QWidget>

namespace fw {

class CDialog;

class DialogWidget final : public QWidget {
public:
    DialogWidget(QWidget* parent, CDialog& owner);

protected:
    void paintEvent(QPaintEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    CDialog& m_owner;
};

}  // namespace fw
