// Tells when a compositing manager comes or goes on the X display.
//
// Implements: the X server's own notice of a change of owner of _NET_WM_CM_Sn (an
// XFixes selection event, which Qt asks for on its connection to follow compositing), so
// that nothing is polled while the desktop stays as it is; where the server lacks XFixes,
// a look every two seconds instead. The handler is told that something may have changed
// and asks for the state itself (x11::HasCompositor).
// Not: anything off X11 (no notices at all).
#pragma once

#include <QAbstractNativeEventFilter>
#include <QTimer>
#include <functional>

namespace dorvane {

class CompositorWatch final : public QAbstractNativeEventFilter {
  public:
    explicit CompositorWatch(std::function<void()> onChange);
    ~CompositorWatch() override;
    CompositorWatch(const CompositorWatch&) = delete;
    CompositorWatch& operator=(const CompositorWatch&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

  private:
    std::function<void()> onChange_;
    int selectionNotify_ = -1;  // the event number of XFixes' selection notice
    QTimer poll_;
};

}  // namespace dorvane
