#include "framework/QtUserInterface.h"

#include <QApplication>
#include <QMessageBox>
#include <QTextBrowser>
#include <QUrl>

namespace fw {

QtUserInterface::QtUserInterface(std::string caption) : m_caption(std::move(caption)) {}

QtUserInterface::~QtUserInterface() = default;

void QtUserInterface::MessageBox(const std::string& text)
{
    QMessageBox box(QMessageBox::NoIcon, QString::fromStdString(m_caption), QString::fromLocal8Bit(text.c_str()),
                    QMessageBox::Ok, m_owner.data());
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
    if (!m_help) {
        m_help = std::make_unique<QTextBrowser>();
        m_help->setWindowTitle(QString::fromStdString(m_caption) + " Help");
        m_help->resize(560, 480);
        m_help->setOpenExternalLinks(false);
    }
    m_help->setSource(QUrl::fromLocalFile(QString::fromStdString(path.string())), QTextDocument::HtmlResource);
    m_help->show();
    m_help->raise();
}

}  // namespace fw
