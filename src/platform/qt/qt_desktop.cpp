/*
 * Answers the program's questions about screens, pointer and buttons, and carries out its requests
 * for cursor, sound and waiting. Where the X server can be asked, its answer is preferred, and
 * Qt's own view serves when it gives none. Two helper objects live as long as the adapter needs
 * them: one filters the application's events to remember the last press, the other is the context
 * of the screen signal connections, which end when it is destroyed.
 */
#include "platform/qt/qt_desktop.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QThread>

#include "platform/qt/cursors.h"
#include "platform/qt/screen_scale.h"
#include "platform/qt/taskbar_button.h"
#include "platform/qt/x11_session.h"
#include "ports/beep_tone.h"

namespace dorvane {
namespace {

Rect ToRect(const QRect& r) {
    return {r.x(), r.y(), r.width(), r.height()};
}

QScreen* Primary() {
    return QGuiApplication::primaryScreen();
}

// Notes where the pointer was at every button press the program receives.
class PressWatch final : public QObject {
  public:
    // A filter on the application object sees events before the widgets they are meant for, so the
    // application must exist before this is built.
    PressWatch() { QCoreApplication::instance()->installEventFilter(this); }
    std::optional<Point> last;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress) {
            const QPointF p = static_cast<QMouseEvent*>(event)->globalPosition();
            last = Point{qRound(p.x()), qRound(p.y())};
        }
        // The base class returns false, so the press still goes on to its widget.
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

QtDesktop::QtDesktop(std::unique_ptr<MediaDevice> soundDevice, std::function<bool(int, int)> tone)
    : soundDevice_(std::move(soundDevice)),
      pressWatch_(std::make_unique<PressWatch>()),
      tone_(std::move(tone)) {}

Rect QtDesktop::primaryScreen() {
    return Primary() ? ToRect(Primary()->geometry()) : Rect{};
}

Rect QtDesktop::primaryWorkArea() {
    if (!Primary()) return {};
    const Rect available = ToRect(Primary()->availableGeometry());
    // With several monitors Qt reports each one whole; the panels' struts say what
    // is reserved on which monitor.
    if (auto strips = x11::ReservedStrips()) {
        const Rect own =
            WorkAreaOf(ToRect(Primary()->geometry()), StripsOnMonitors(*strips, screens()));
        // An empty result is passed over in favour of Qt's area; otherwise only what both allow is
        // kept.
        if (!own.empty()) return available.intersected(own);
    }
    return available;
}

void QtDesktop::setWorkAreaChangedHandler(std::function<void()> handler) {
    // One watcher per handler: a new handler drops the connections of the one before.
    workAreaWatch_ = std::make_unique<QObject>();
    // The old watcher is already gone here, so an empty handler simply ends the notices.
    if (!handler) return;
    QObject* watch = workAreaWatch_.get();
    const auto changed = [handler] { handler(); };
    // The lambdas hold copies of the watcher's pointer and the handler, because the signals come
    // long after this function has returned.
    const auto watchScreen = [watch, changed](QScreen* screen) {
        QObject::connect(screen, &QScreen::availableGeometryChanged, watch, changed);
        QObject::connect(screen, &QScreen::geometryChanged, watch, changed);
    };
    for (QScreen* screen : QGuiApplication::screens()) watchScreen(screen);
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (app == nullptr) return;
    QObject::connect(app, &QGuiApplication::screenAdded, watch, [watchScreen, changed](QScreen* s) {
        // A screen plugged in later needs its own connections, or its later changes would go
        // unheard.
        watchScreen(s);
        changed();
    });
    QObject::connect(app, &QGuiApplication::screenRemoved, watch, changed);
    QObject::connect(app, &QGuiApplication::primaryScreenChanged, watch, changed);
}

std::vector<Rect> QtDesktop::screens() {
    std::vector<Rect> rects;
    for (QScreen* s : QGuiApplication::screens()) rects.push_back(ToRect(s->geometry()));
    return rects;
}

Point QtDesktop::cursorPos() {
    if (auto p = x11::QueryPointer()) return {p->x, p->y};
    const QPoint p = QCursor::pos();
    return {p.x(), p.y()};
}

Point QtDesktop::pressPos() {
    const auto& last = static_cast<PressWatch*>(pressWatch_.get())->last;
    // Before the first press there is no place to report, so the pointer's present one stands in.
    return last ? *last : cursorPos();
}

bool QtDesktop::leftButtonDown() {
    if (auto p = x11::QueryPointer()) return p->leftDown;
    return (QGuiApplication::mouseButtons() & Qt::LeftButton) != 0;
}

void QtDesktop::setAppCursor(CursorShape shape) {
    if (shape == CursorShape::Default) {
        while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
    } else if (QGuiApplication::overrideCursor()) {
        // Qt stacks override cursors. Changing the top one instead of pushing another keeps the
        // stack from growing with each call, and the default shape empties it.
        QGuiApplication::changeOverrideCursor(CursorFor(shape));
    } else {
        QGuiApplication::setOverrideCursor(CursorFor(shape));
    }
}

void QtDesktop::setTaskbarButtonVisible(bool visible) {
    taskbar::SetButtonVisible(visible);
}

void QtDesktop::beep(Beep kind) {
    const BeepTone tone = ToneOf(kind);
    // The bell sounds when no tone function was given or when it reports failure.
    if (tone_ && tone_(tone.hz, tone.ms)) return;
    QApplication::beep();
}

void QtDesktop::playSoundAsync(const std::string& path) {
    if (!soundDevice_) return;
    // Any text returned by open() ends the attempt without playing.
    if (!soundDevice_->open(path).empty()) return;
    soundDevice_->play(false);
}

void QtDesktop::processMessages() {
    // Handlers run inside this call, so the caller's state may have changed when it returns.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void QtDesktop::sleepMs(int ms) {
    // A negative time is raised to 0 first, since the unsigned cast would turn -1 into an enormous
    // wait. The calling thread handles no events meanwhile.
    QThread::msleep(static_cast<unsigned long>(std::max(0, ms)));
}

double QtDesktop::pixelRatio() {
    return CurrentClockScale().ratio;
}

}  // namespace dorvane
