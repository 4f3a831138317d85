#pragma once
// The desktop behind UserInterface: Qt message boxes, override cursor,
// beep and a help window. The application supplies the choose-one dialog
// and the fatal ending.
#include <filesystem>
#include <memory>
#include <string>

#include <QPointer>
#include <QTextBrowser>
#include <QWidget>

#include "framework/UserInterface.h"

namespace fw {

class QtUserInterface : public UserInterface {
public:
    explicit QtUserInterface(std::string caption);
    ~QtUserInterface() override;

    // Message boxes and the help window are owned by this window while it
    // exists (they stay with it, and the help window goes with it); once it
    // is destroyed they are shown on their own.
    void SetOwner(QWidget* owner) { m_owner = owner; }
    // Help files are looked up here only; with no folder, none is found.
    void SetHelpFolder(std::filesystem::path folder) { m_helpFolder = std::move(folder); }
    // The help window once shown, while it exists.
    QTextBrowser* HelpWindow() const { return m_help.data(); }

    void MessageBox(const std::string& text) override;
    void MessageBoxWithDetail(const std::string& text, const std::string& detail) override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    void Beep() override;
    void ShowHelpIndex(const std::string& helpFile) override;
    bool Confirm(const std::string& text, const std::string& detail) override;
    std::optional<std::string> ChooseFile(bool save, const std::string& title, const std::string& suggested,
                                          const std::string& filter) override;

private:
    std::string m_caption;
    QPointer<QWidget> m_owner;
    std::filesystem::path m_helpFolder;
    QPointer<QTextBrowser> m_help;  // a window of its own; it goes when the owner it was made for goes
};

}  // namespace fw
