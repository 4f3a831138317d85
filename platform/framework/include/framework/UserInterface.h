#pragma once
// The desktop as the Qt-free layers see it: message boxes, the choose-one
// dialog, the wait cursor, the beep, help and the fatal ending. The Qt layer
// implements it; tests fake it.
#include <optional>
#include <string>
#include <vector>

namespace fw {

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;

class UserInterface {
public:
    virtual ~UserInterface() = default;

    // A message box with only an OK button and the application title as caption.
    virtual void MessageBox(const std::string& text) = 0;
    // The same with a second, smaller line under the text that says more
    // (why a call failed). A desktop that shows no detail shows the text.
    virtual void MessageBoxWithDetail(const std::string& text, const std::string& detail)
    {
        (void)detail;
        MessageBox(text);
    }

    // Offers the entries (in this order, the first selected); returns IDOK with
    // the chosen text in `chosen`, or IDCANCEL.
    virtual int ChooseOne(const std::vector<std::string>& entries, std::string& chosen) = 0;

    // The application-wide wait cursor; calls nest.
    virtual void BeginWaitCursor() = 0;
    virtual void EndWaitCursor() = 0;

    virtual void Beep() = 0;

    // Shows the index of the named help file from the program's data folder.
    virtual void ShowHelpIndex(const std::string& helpFile) = 0;

    // Destroys the main window, which ends the program after teardown.
    virtual void DestroyMainWindow() = 0;

    // A question with OK and Cancel (Cancel the default), `detail` below the
    // text; true for OK. A desktop that cannot ask answers Cancel.
    virtual bool Confirm(const std::string& /*text*/, const std::string& /*detail*/) { return false; }

    // The file dialog: a file to write (`save`, which asks before it
    // replaces one) or to read, starting at `suggested`; `filter` as
    // "Setups (*.setup)". Nothing when cancelled.
    virtual std::optional<std::string> ChooseFile(bool /*save*/, const std::string& /*title*/,
                                                  const std::string& /*suggested*/, const std::string& /*filter*/)
    {
        return std::nullopt;
    }
};

// Keeps the wait cursor up for one scope, so every path out ends it.
class WaitCursor {
public:
    explicit WaitCursor(UserInterface& ui) : m_ui(&ui) { m_ui->BeginWaitCursor(); }
    ~WaitCursor() { End(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
    // Ends the cursor early (before a message box, for example); idempotent.
    void End()
    {
        if (m_ui) {
            m_ui->EndWaitCursor();
            m_ui = nullptr;
        }
    }

private:
    UserInterface* m_ui;
};

}  // namespace fw
