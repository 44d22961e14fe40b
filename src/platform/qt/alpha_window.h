// AlphaForm on Qt/X11: the LayeredWindow port.
//
// Implements: a frameless top-level window (it carries the taskbar button, see
// taskbar_button.h) showing the top-left window-sized part of the presented
// picture as its whole content, painted with CompositionMode_Source; soft
// per-pixel alpha with a compositor (the colour cut to the alpha is asked of
// PresentLayered: Qt's premultiplied images take no colour above its alpha), a
// hard shape from alpha without one (face_image.h); an X bounding shape from
// the shown pixels, so presses where nothing shows pass through to what lies beneath;
// mouse presses on the shown pixels go to the mouse-down handler; moves the
// program did not ask for (a window manager's) are told (move_watch.h); a window
// manager close asks the program to end (setCloseHandler); its size fixed, no
// maximise or resize offered (fixed_window.h). A compositor that
// starts or stops later (the clock may start before it in a session) is
// noticed as the X server tells it (compositor_watch.h) and the last picture is
// shown again to suit it.
// Not: an input shape apart from the bounding shape (the bounding shape already
// lets presses through wherever alpha is 0); fading; any drawing of its own.
#pragma once

#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>

#include "platform/qt/compositor_watch.h"
#include "platform/qt/face_image.h"
#include "platform/qt/fixed_window.h"
#include "platform/qt/move_watch.h"
#include "ports/layered_window.h"

namespace dorvane {

class AlphaWidget final : public QWidget {
  public:
    AlphaWidget();
    ~AlphaWidget() override;

    void setRendition(FaceRendition rendition);
    const QImage& image() const { return image_; }

    std::function<void(MouseButton)> onMouseDown;
    std::function<void()> onClose;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void applyShape();

    QImage image_;
    QRegion shape_;  // the X bounding shape: the pixels that show and take presses
};

class QtLayeredWindow final : public LayeredWindow {
  public:
    QtLayeredWindow();

    void create(const Rect& bounds) override;
    void present(const Bitmap& picture) override;
    void move(Point topLeft) override;
    void show() override;
    void hide() override;
    Rect bounds() const override;
    void setMouseDownHandler(std::function<void(MouseButton)> handler) override;
    void setMovedHandler(std::function<void(Point)> handler) override;
    bool hasCompositor() const override;
    bool needsColourCut() const override;
    void setBlendChangedHandler(std::function<void()> handler) override;
    void setCloseHandler(std::function<void()> handler) override;

    // The Qt window, for the main window that lies above it as its transient.
    QWidget* widget() { return widget_.get(); }
    // What the window shows now.
    const QImage& shownImage() const { return widget_->image(); }
    // True when the last presentation was shaped for a desktop without compositor.
    bool hardEdged() const { return hardEdged_; }
    // Told after every presentation (the main window repaints what lies under it).
    void setPresentedListener(std::function<void()> listener) { presented_ = std::move(listener); }

  private:
    void watchCompositor();

    std::unique_ptr<AlphaWidget> widget_;
    MoveWatch* moves_;    // owned by the widget
    FixedWindow* fixed_;  // owned by the widget
    std::unique_ptr<CompositorWatch> compositorWatch_;
    bool hasPicture_ = false;
    bool hardEdged_ = false;
    std::function<void()> presented_;
    std::function<void()> blendChanged_;
};

}  // namespace dorvane
