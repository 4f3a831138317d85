/*
 * Shows a read-only table in a top-level window beside its owner, with buttons below and a copy
 * shortcut. The model stores no cells: it asks the source callbacks whenever the view needs a
 * value, so Refresh has to be called after the data changes. Create comes first; Refresh, Present
 * and SelectedRows then find the table by its object name and do nothing while no widget is
 * attached.
 */
#include "framework/TableWnd.h"

#include <algorithm>

#include <QAbstractTableModel>
#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

namespace fw {

struct CTableWnd::Model final : QAbstractTableModel {
    explicit Model(Source s, QObject* parent) : QAbstractTableModel(parent), source(std::move(s)) {}

    // A valid parent is a cell, and cells have no children here, so only the root reports rows.
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : int(source.rowCount()); }
    int columnCount(const QModelIndex& parent) const override
    {
        return parent.isValid() ? 0 : int(source.columns.size());
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // The tooltip repeats the cell text, which keeps text readable when a narrow column cuts
        // it off.
        if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
            return {};
        return QString::fromStdString(source.cell(std::size_t(index.row()), std::size_t(index.column())));
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        // Sections count from 0 but the labels from 1, so the first row reads 1.
        if (orientation == Qt::Vertical)
            return section + 1;
        return QString::fromStdString(source.columns.at(std::size_t(section)));
    }
    // Makes the views drop their selection and ask for the row count and cells again.
    void Reset()
    {
        beginResetModel();
        endResetModel();
    }

    Source source;
};

namespace {

class TableWidget final : public QWidget {
public:
    TableWidget() { setWindowFlag(Qt::Window); }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // Escape only hides the window; widget and model stay alive, so Present can show it again.
        if (event->key() == Qt::Key_Escape)
            hide();
        else
            QWidget::keyPressEvent(event);
    }
};

// Beside the owner where the screen has room, else where it covers least.
QPoint BesideWindow(const QWidget& owner, QSize size)
{
    const QRect frame = owner.frameGeometry();
    const QScreen* screen = owner.screen();
    const QRect avail = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    constexpr int kGap = 8;
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires. On a screen of rows 0 to 767 a window 800 high gets max(0, -32) = 0 and starts at
    // the top.
    const int top = std::clamp(frame.top(), avail.top(), std::max(avail.top(), avail.bottom() + 1 - size.height()));
    // QRect::right() is the last column inside, hence the + 1: a frame at 100 with width 400 ends
    // at 499, and the window starts at 508.
    if (frame.right() + 1 + kGap + size.width() <= avail.right() + 1)
        return {frame.right() + 1 + kGap, top};
    if (frame.left() - kGap - size.width() >= avail.left())
        return {frame.left() - kGap - size.width(), top};
    return {std::max(avail.left(), avail.right() + 1 - size.width()), top};
}

}  // namespace

void CTableWnd::Create(CWnd& owner, const std::string& title, Source source, std::vector<Button> buttons,
                       std::function<void()> copy)
{
    auto* w = new TableWidget;
    w->setWindowTitle(QString::fromStdString(title));
    auto* table = new QTableView(w);
    table->setObjectName("table");
    // The window owns the model, so the pointer is good only while the widget lives; Refresh tests
    // both.
    m_model = new Model(std::move(source), w);
    table->setModel(m_model);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setAlternatingRowColors(true);
    table->setWordWrap(false);
    table->horizontalHeader()->setStretchLastSection(true);
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 4);
    table->setAccessibleName(QString::fromStdString(title));

    auto* row = new QHBoxLayout;
    row->addStretch(1);
    for (Button& b : buttons) {
        auto* button = new QPushButton(QString::fromStdString(b.text), w);
        // Gives each button a findable name: "&Save As..." becomes "Save_As".
        button->setObjectName(QString::fromStdString(b.text).remove('&').remove('.').replace(' ', '_'));
        QObject::connect(button, &QPushButton::clicked, w, [f = std::move(b.onClick)] { f(); });
        row->addWidget(button);
    }
    auto* layout = new QVBoxLayout(w);
    layout->addWidget(table, 1);
    layout->addLayout(row);

    auto* shortcut = new QShortcut(QKeySequence::Copy, w);
    QObject::connect(shortcut, &QShortcut::activated, w, [f = std::move(copy)] { f(); });

    AttachWidget(w);
    w->resize(720, 360);
    // Placed after the resize, because the side is chosen by the window's size.
    if (owner.Widget())
        w->move(BesideWindow(*owner.Widget()->window(), w->frameSize()));
}

void CTableWnd::Refresh()
{
    if (!m_model || !Widget())
        return;
    auto* table = Widget()->findChild<QTableView*>("table");
    // Read before the reset, which may disturb the scroll position. A table that was scrolled down
    // is not sent to the top.
    const bool atTop = !table || table->verticalScrollBar()->value() == 0;
    m_model->Reset();
    if (table && atTop)
        table->scrollToTop();
}

void CTableWnd::Present()
{
    if (!Widget())
        return;
    // Columns as wide as what they hold, the last one filling the rest.
    if (auto* table = Widget()->findChild<QTableView*>("table"))
        table->resizeColumnsToContents();
    Widget()->show();
    Widget()->raise();
    Widget()->activateWindow();
}

std::vector<std::size_t> CTableWnd::SelectedRows() const
{
    std::vector<std::size_t> rows;
    if (!Widget())
        return rows;
    if (auto* table = Widget()->findChild<QTableView*>("table"))
        for (const QModelIndex& index : table->selectionModel()->selectedRows())
            rows.push_back(std::size_t(index.row()));
    // The selection model lists rows in no promised order.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void CTableWnd::SetClipboardText(const std::string& text)
{
    QApplication::clipboard()->setText(QString::fromStdString(text));
}

std::string CTableWnd::ClipboardText()
{
    return QApplication::clipboard()->text().toStdString();
}

}  // namespace fw
