#include "framework/QtUserInterface.h"

#include <algorithm>

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QTextBrowser>
#include <QUrl>

#include "Accessibility.h"
#include "framework/Placement.h"

namespace fw {

namespace {

// The help page: a document to read, which Escape closes as it closes a
// dialog. A window of its own, not the owner's child, so it is never kept
// above the panel; it goes when its owner goes.
class HelpBrowser final : public QTextBrowser {
public:
    explicit HelpBrowser(QWidget* owner) : m_owner(owner)
    {
        MarkAsDocument(*this);
        setFocusPolicy(Qt::StrongFocus);
        if (owner)
            new Guard(*owner, *this);
    }
    QWidget* Owner() const { return m_owner.data(); }

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
            close();
            if (m_owner)
                m_owner->window()->activateWindow();
            return;
        }
        QTextBrowser::keyPressEvent(e);
    }

private:
    // A child of the owner, so it goes with it, and the help window with it
    // (a window's own connections may be cut before it is deleted).
    class Guard final : public QObject {
    public:
        Guard(QWidget& owner, QWidget& help) : QObject(&owner), m_help(&help) {}
        ~Guard() override { delete m_help.data(); }

    private:
        QPointer<QWidget> m_help;
    };

    QPointer<QWidget> m_owner;
};

// Beside the main window, so the panel stays in sight: narrowed to the
// room beside it where need be, else small where it covers the least.
QRect BesideOwner(const QWidget& owner, QSize size)
{
    constexpr Size kLeast{280, 240};
    const QRect frame = owner.frameGeometry();
    const QScreen* screen = owner.screen();
    const QRect avail = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const auto rect = [](const QRect& r) {
        return Rect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    };
    const Rect at = PlaceBeside(rect(frame), {size.width(), size.height()}, kLeast, rect(avail));
    return {at.left, at.top, at.Width(), at.Height()};
}

// Ctrl+C copies the box's text and detail, so a failure can be pasted
// into a report as it was shown.
class CopyableMessageBox final : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->matches(QKeySequence::Copy)) {
            const QString detail = informativeText();
            QGuiApplication::clipboard()->setText(text() + (detail.isEmpty() ? QString() : "\n" + detail));
            return;
        }
        QMessageBox::keyPressEvent(event);
    }
};

}  // namespace

QtUserInterface::QtUserInterface(std::string caption) : m_caption(std::move(caption)) {}

QtUserInterface::~QtUserInterface()
{
    delete m_help.data();
}

void QtUserInterface::MessageBox(const std::string& text)
{
    MessageBoxWithDetail(text, std::string());
}

void QtUserInterface::MessageBoxWithDetail(const std::string& text, const std::string& detail)
{
    CopyableMessageBox box(QMessageBox::NoIcon, QString::fromStdString(m_caption), QString::fromLocal8Bit(text.c_str()),
                           QMessageBox::Ok, m_owner.data());
    // Shown under the text, and copied with it (Ctrl+C).
    if (!detail.empty())
        box.setInformativeText(QString::fromLocal8Bit(detail.c_str()));
    // A box shown under the wait cursor must still show the arrow.
    const bool waiting = QApplication::overrideCursor() != nullptr;
    if (waiting)
        QApplication::setOverrideCursor(Qt::ArrowCursor);
    box.exec();
    if (waiting)
        QApplication::restoreOverrideCursor();
}

void QtUserInterface::BeginWaitCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void QtUserInterface::EndWaitCursor()
{
    QApplication::restoreOverrideCursor();
}

void QtUserInterface::Beep()
{
    QApplication::beep();
}

void QtUserInterface::ShowHelpIndex(const std::string& helpFile)
{
    const auto path = m_helpFolder / helpFile;
    std::error_code ec;
    if (m_helpFolder.empty() || !std::filesystem::is_regular_file(path, ec)) {
        MessageBox("Cannot open the help file " + helpFile + ".");
        return;
    }
    // A window made for an earlier owner (or for none) is not this one's.
    if (m_help && static_cast<HelpBrowser*>(m_help.data())->Owner() != m_owner.data()) {
        delete m_help.data();
        m_help = nullptr;
    }
    if (!m_help) {
        m_help = new HelpBrowser(m_owner.data());
        m_help->setWindowTitle(QString::fromStdString(m_caption) + " Help");
        m_help->resize(560, 480);
        m_help->setOpenExternalLinks(false);
        if (m_owner)
            m_help->setGeometry(BesideOwner(*m_owner->window(), m_help->size()));
    }
    // The index is the top of the page: every request goes back there,
    // wherever the reader had followed a link or scrolled to.
    const QUrl index = QUrl::fromLocalFile(QString::fromStdString(path.string()));
    if (m_help->source() != index)
        m_help->setSource(index, QTextDocument::HtmlResource);
    else
        m_help->reload();
    m_help->clearHistory();
    m_help->moveCursor(QTextCursor::Start);
    m_help->ensureCursorVisible();
    m_help->verticalScrollBar()->setValue(0);
    m_help->horizontalScrollBar()->setValue(0);
    m_help->show();
    m_help->raise();
    m_help->activateWindow();
    // The reader starts in the page, at its top.
    m_help->setFocus(Qt::ActiveWindowFocusReason);
}

bool QtUserInterface::Confirm(const std::string& text, const std::string& detail)
{
    QMessageBox box(QMessageBox::Question, QString::fromStdString(m_caption), QString::fromStdString(text),
                    QMessageBox::Ok | QMessageBox::Cancel, m_owner.data());
    box.setDefaultButton(QMessageBox::Cancel);
    if (!detail.empty())
        box.setInformativeText(QString::fromStdString(detail));
    const bool waiting = QApplication::overrideCursor() != nullptr;
    if (waiting)
        QApplication::setOverrideCursor(Qt::ArrowCursor);
    const bool ok = box.exec() == QMessageBox::Ok;
    if (waiting)
        QApplication::restoreOverrideCursor();
    return ok;
}

std::optional<std::string> QtUserInterface::ChooseFile(bool save, const std::string& title,
                                                       const std::string& suggested, const std::string& filter)
{
    const QString caption = QString::fromStdString(title);
    const QString start = QString::fromStdString(suggested);
    const QString filters = QString::fromStdString(filter) + QStringLiteral(";;All files (*)");
    // Qt's own dialog: the same on every desktop, and driven by keys alike.
    const auto options = QFileDialog::DontUseNativeDialog;
    const QString chosen =
        save ? QFileDialog::getSaveFileName(m_owner.data(), caption, start, filters, nullptr, options)
             : QFileDialog::getOpenFileName(m_owner.data(), caption, start, filters, nullptr, options);
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen.toStdString();
}

}  // namespace fw
