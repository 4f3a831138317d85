#pragma once
// A top-level window with a read-only table and a row of buttons, its
// cells asked from the owner when shown (so a thousand rows cost nothing
// until they are on the screen). Ctrl+C copies as the Copy button does;
// Escape hides the window.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "framework/Wnd.h"

namespace fw {

class CTableWnd : public CWnd {
public:
    struct Source {
        std::vector<std::string> columns;
        std::function<std::size_t()> rowCount;
        std::function<std::string(std::size_t row, std::size_t column)> cell;
    };
    struct Button {
        std::string text;  // '&' marks the mnemonic
        std::function<void()> onClick;
    };

    // A window of its own beside `owner`'s window (never kept above it),
    // hidden until shown. `copy` runs for Ctrl+C.
    void Create(CWnd& owner, const std::string& title, Source source, std::vector<Button> buttons,
                std::function<void()> copy);
    // The rows changed: the table asks again, keeping the view at the top
    // row when it was there.
    void Refresh();
    // Shown, raised and active.
    void Present();
    // Rows selected, in ascending order.
    std::vector<std::size_t> SelectedRows() const;

    static void SetClipboardText(const std::string& text);
    static std::string ClipboardText();

private:
    struct Model;
    Model* m_model = nullptr;  // owned by the widget
};

}  // namespace fw
