#pragma once
// A window object over a Qt widget. The widget may go away first (its
// parent destroyed it): the object then learns of it and runs
// PostNcDestroy, where self-owning windows delete themselves.
#include <functional>
#include <string>

#include "framework/Rect.h"

class QWidget;

namespace fw {

// What a control is to assistive technology, beyond what its kind of
// control says.
enum class AccessibleKind {
    Plain,
    Toggle,      // a switch: checkable, with Toggle and Press actions
    Indicator,   // shows a state, takes no focus and no action
    Decorative,  // drawn for the look only: left out of the tree
};

class CWnd {
public:
    CWnd() = default;
    virtual ~CWnd();
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    QWidget* Widget() const { return m_widget; }
    bool IsWindow() const { return m_widget != nullptr; }

    // Client area in client coordinates (left and top 0).
    Rect GetClientRect() const;
    // Outer rectangle in screen (or parent) coordinates.
    Rect GetWindowRect() const;
    // New outer size; the position stays.
    void SetWindowSize(int cx, int cy);

    void Invalidate(bool erase = true);
    void UpdateWindow();
    // Invalidate with erase and repaint at once, children included.
    void RedrawNow();
    void ShowWindow(bool show);
    // Shown, and so are its parents.
    bool IsWindowVisible() const;

    bool HasFocus() const;
    // Moves the keyboard focus here.
    void SetFocus();

    // What assistive technology reads: the control's name, a longer
    // description, and for a field the text it holds. Each change is
    // announced.
    void SetAccessibleName(const std::string& name);
    void SetAccessibleDescription(const std::string& description);
    void SetAccessibleValue(const std::string& value);
    void SetAccessibleKind(AccessibleKind kind);

    // The text shown while the pointer rests on the window; empty for none.
    void SetToolTipText(const std::string& text);
    std::string GetToolTipText() const;

    // Destroys the children first, then the widget; each window's
    // PostNcDestroy runs after those of its children.
    void DestroyWindow();

    // Runs `call` from the message loop once the handler running now has
    // returned; dropped if this window is gone by then.
    void PostCall(std::function<void()> call);

protected:
    // Takes the widget as this object's window.
    void AttachWidget(QWidget* widget);
    // After the window is gone.
    virtual void PostNcDestroy() {}

private:
    void OnWidgetDestroyed();

    QWidget* m_widget = nullptr;
};

}  // namespace fw
