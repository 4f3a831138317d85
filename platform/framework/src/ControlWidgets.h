#pragma once
// The widgets behind template controls. Each knows its dialog and id and,
// once an object has taken it over, that object; without one it behaves
// as the plain control.
#include <functional>
#include <memory>

#include <QComboBox>
#include <QImage>
#include <QScrollBar>
#include <QWidget>

#include "DrawingCache.h"
#include "framework/Canvas.h"

namespace fw {

class CButton;
class CComboBox;
class CDialog;
class CScrollBar;
class CStatic;

COLORREF DialogGround();
COLORREF DialogTextColor();

// A control drawn onto its own persistent image: a paint event draws the
// whole control onto it, DrawNow draws just what it is given over the last
// drawing, and both show the image. Each drawing is written down first; one
// already rasterised over the same image is not drawn again but its image
// taken, and one that draws nothing shows nothing anew. The control covers
// its whole rectangle, so it repaints without its parent or siblings.
class DrawnWidget : public QWidget {
public:
    // measures: text extents shared with other controls; null for the
    // control's own.
    explicit DrawnWidget(QWidget* parent, std::shared_ptr<TextMeasures> measures = nullptr);
    void DrawNow(const std::function<void(Canvas&)>& draw);
    const QImage& Image() const { return m_image; }
    // What a paint event draws, onto any canvas.
    void PaintWholeOn(Canvas& canvas) { PaintWhole(canvas); }
    // How many drawings were rasterised rather than taken from kept images.
    int Rasterised() const { return m_rasterised; }

protected:
    virtual void PaintWhole(Canvas& canvas) = 0;
    void paintEvent(QPaintEvent* event) override;

private:
    // False when the drawing drew nothing.
    bool DrawOnImage(const std::function<void(Canvas&)>& draw);

    QImage m_image;
    std::uint64_t m_imageId = 0;  // its number in the cache, 0 when it is in none
    DrawingCache m_cache;
    std::shared_ptr<TextMeasures> m_measures;
    int m_rasterised = 0;
    bool m_showOnly = false;
};

class ButtonWidget final : public DrawnWidget {
public:
    ButtonWidget(QWidget* parent, CDialog& dialog, int id);
    void SetOwner(CButton* owner) { m_owner = owner; }
    CButton* Owner() const { return m_owner; }
    int Id() const { return m_id; }
    CDialog& Dialog() const { return m_dialog; }
    unsigned ItemState() const;

    // The standard handling of the two mouse messages and of the keys.
    void DefaultLButtonUp(QPoint p);
    void DefaultLButtonDblClk();
    bool DefaultKeyDown(unsigned key, bool repeat);
    bool DefaultKeyUp(unsigned key);
    // Pushed until the release, as while Space is held.
    void PushByKey();
    // Space pressed and released with the focus here: what an assistive
    // tool's Press does, by the key's own path.
    void PressAsSpace();

protected:
    void PaintWhole(Canvas& canvas) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    // A key's press and release as the focused button takes them; false
    // when left to the dialog.
    bool KeyDown(unsigned key, bool repeat);
    bool KeyUp(unsigned key);
    void SetDown(bool down);
    void DrawAction(int action);
    void Notify(int code);

    CDialog& m_dialog;
    int m_id;
    CButton* m_owner = nullptr;
    bool m_pressed = false;  // mouse or key held since a press on the button
    bool m_down = false;     // drawn pushed
    unsigned m_pushKey = 0;  // the key that pushed the button, until its release
};

class StaticWidget final : public DrawnWidget {
public:
    StaticWidget(QWidget* parent, QString text);
    void SetOwner(CStatic* owner) { m_owner = owner; }
    CStatic* Owner() const { return m_owner; }
    QString Text() const { return m_text; }
    void SetText(const QString& text);

protected:
    void PaintWhole(Canvas& canvas) override;

private:
    CStatic* m_owner = nullptr;
    QString m_text;
};

class ScrollBarWidget final : public QScrollBar {
public:
    ScrollBarWidget(QWidget* parent, CDialog& dialog, int id);
    // As the thumb dragged to that position and let go: the dialog hears
    // the position, then the end of scrolling.
    void DropThumbAt(int position);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void OnAction(int action);
    void Deliver(unsigned code, int position);
    void EndScroll();

    CDialog& m_dialog;
    int m_id;
    bool m_inMouse = false;
    bool m_inKey = false;
    bool m_endPending = false;
};

class ComboWidget final : public QComboBox {
public:
    ComboWidget(QWidget* parent, CDialog& dialog, int id);
};

// Template texts: "&&" shows one ampersand, a single one marks a mnemonic.
QString StripMnemonic(const QString& text);

}  // namespace fw
