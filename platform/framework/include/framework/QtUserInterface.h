#pragma once
// The desktop behind UserInterface: Qt message boxes, override cursor,
// beep and a help window. The application supplies the choose-one dialog
// and the fatal ending.
#include <filesystem>
#include <memory>
#include <string>

#include <QPointer>
#include <QWidget>

#include "framework/UserInterface.h"

class QTextBrowser;

namespace fw {

class QtUserInterface : public UserInterface {
public:
    explicit QtUserInterface(std::string caption);
    ~QtUserInterface() override;

    // Message boxes are owned by this window while it exists; once it is
    // destroyed they are shown on their own. The help window is top-level.
    void SetOwner(QWidget* owner) { m_owner = owner; }
    // Help files are looked up here only; with no folder, none is found.
    void SetHelpFolder(std::filesystem::path folder) { m_helpFolder = std::move(folder); }

    void MessageBox(const std::string& text) override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    void Beep() override;
    void ShowHelpIndex(const std::string& helpFile) override;

private:
    std::string m_caption;
    QPointer<QWidget> m_owner;
    std::filesystem::path m_helpFolder;
    std::unique_ptr<QTextBrowser> m_help;
};

}  // namespace fw
