/*
 * Calls onChange when the compositing manager may have changed, by a route chosen once in the
 * constructor. With XFixes the object filters native events and queues a call for each matching
 * notice; without it a repeating timer makes the calls. Off X11 neither is set up.
 */
#include "platform/qt/compositor_watch.h"

#include <xcb/xcb.h>

#include <QCoreApplication>

#include "platform/qt/x11_session.h"

namespace dorvane {

namespace {
constexpr int kPollMs = 2000;
constexpr int kXFixesSelectionNotify = 0;  // XCB_XFIXES_SELECTION_NOTIFY, past the first event
}  // namespace

CompositorWatch::CompositorWatch(std::function<void()> onChange) : onChange_(std::move(onChange)) {
    if (!x11::Available()) return;
    if (const std::optional<int> first = x11::ExtensionFirstEvent("XFIXES")) {
        selectionNotify_ = *first + kXFixesSelectionNotify;
        QCoreApplication::instance()->installNativeEventFilter(this);
    } else {
        QObject::connect(&poll_, &QTimer::timeout, [this] { onChange_(); });
        poll_.start(kPollMs);
    }
}

CompositorWatch::~CompositorWatch() {
    // A negative number means that no filter was installed; the application object may already be
    // gone at shutdown.
    if (selectionNotify_ >= 0 && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool CompositorWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t") return false;
    // The top bit of response_type marks events made by SendEvent; masking it lets 0xd7 match
    // event number 0x57.
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // Queued behind the event, so that Qt has handled it first; never consumed.
    if ((event->response_type & 0x7f) == selectionNotify_)
        QMetaObject::invokeMethod(
            &poll_, [this] { onChange_(); }, Qt::QueuedConnection);
    return false;
}

}  // namespace dorvane
