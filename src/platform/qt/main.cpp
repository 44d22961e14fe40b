// The dorvane program on Linux: one clock per session, the Qt desktop around
// the form, and an orderly end (saving) on every end that is not a crash.
#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QSessionManager>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>

#include "app/tform1.h"
#include "app/ui_assets.h"
#include "face/face_assets.h"
#include "platform/linux/autostart_entry.h"
#include "platform/linux/data_folder.h"
#include "platform/linux/gst_media_device.h"
#include "platform/linux/instance_lock.h"
#include "platform/linux/linux_process.h"
#include "platform/linux/resume_watch.h"
#include "platform/linux/settings_file.h"
#include "platform/linux/system_clock.h"
#include "platform/linux/tone_beeper.h"
#include "platform/linux/url_opener.h"
#include "platform/qt/alpha_window.h"
#include "platform/qt/cursors.h"
#include "platform/qt/display_check.h"
#include "platform/qt/end_signals.h"
#include "platform/qt/hint_balloons.h"
#include "platform/qt/main_window.h"
#include "platform/qt/picture_image.h"
#include "platform/qt/qt_balloon.h"
#include "platform/qt/qt_desktop.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_popup_menu.h"
#include "platform/qt/second_timer.h"

namespace {

using namespace dorvane;

// Under Wayland the clock runs through XWayland: it places its own windows and
// shapes them, which only X11 allows. A platform chosen by the user (the
// offscreen one of the tests) is kept. The face is drawn pixel for pixel and
// the pointer is read from the X server in its pixels, so Qt does not scale.
void PrepareQtEnvironment() {
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* chosen = std::getenv("QT_QPA_PLATFORM");
    if (wayland && *wayland && !(chosen && *chosen)) ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    ::setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 0);
    // The windows are small: plain image uploads cost less than shared memory, whose every
    // repaint waits on a round trip to the X server (a wake-up of two threads).
    ::setenv("QT_XCB_NO_MITSHM", "1", 0);
}

// Runs the form's save-and-quit once for whichever orderly end comes first.
class OrderlyEnd {
  public:
    void quitRequested() { quitting_ = true; }
    bool ending() const { return quitting_ || ending_; }
    template <typename Handler>
    void run(Handler handler) {
        if (quitting_ || ending_) return;
        ending_ = true;
        ArmEndDeadline();  // whatever box is open, the process ends
        try {
            handler();
        } catch (const std::exception&) {
            // The form shows its own errors; the program ends all the same.
        }
        QCoreApplication::exit(0);
    }

  private:
    bool quitting_ = false;
    bool ending_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    PrepareQtEnvironment();
    // Without a display Qt would abort: say so in one line instead.
    DisplayCheck display = CheckDisplay();
    if (!display.ok) {
        std::fprintf(stderr, "%s\n", display.problem.c_str());
        return 1;
    }

    // One clock per graphical session: a second start ends at once, showing nothing.
    // Where no lock can be made at all, the clock does not start rather than run twice.
    switch (AcquireInstanceLock("DORVANE")) {
        case InstanceMarker::Acquired:
            break;
        case InstanceMarker::AlreadyExists:
            return 0;
        case InstanceMarker::Failed:
            std::fprintf(stderr, "dorvane: cannot make the single-instance lock file\n");
            return 1;
    }
    // The program reads no command line, so Qt is not given it either.
    int qtArgc = argc > 0 ? 1 : 0;
    QApplication app(qtArgc, argv);
    display.held.reset();  // Qt has its own connection now
    QApplication::setApplicationName(QString::fromUtf8(kAppTitle));
    QApplication::setQuitOnLastWindowClosed(false);

    QGuiApplication::setDesktopFileName(QString::fromUtf8(kApplicationId));

    const std::string assets = DataFolderFor(OwnExecutablePath());
    UiAssets ui = LoadUiAssets(assets);
    if (QPixmap icon = QPixmap::fromImage(ImageFromPicture(ui.icon)); !icon.isNull())
        QApplication::setWindowIcon(QIcon(icon));
    SetHandCursorPicture(ui.handCursor);

    OrderlyEnd orderlyEnd;
    SettingsFile settings(SettingsFile::DefaultPath());
    AutostartEntry autostart(AutostartEntry::DefaultPath());
    GstMediaDevice alarmDevice;
    GstMediaDevice clickDevice;
    UrlOpener shell;
    ToneBeeper tones;
    QtDesktop desktop(std::make_unique<GstMediaDevice>(),
                      [&tones](int hz, int ms) { return tones.beep(hz, ms); });
    QtDialogs dialogs;
    QtLayeredWindow alphaForm;
    MainWindowView mainView(alphaForm);
    QtMainWindow mainWindow(mainView);
    dialogs.setOwners({&mainView, alphaForm.widget()});
    SystemClock clock;
    // exit, not quit: Qt's quit first asks every window to close, and the
    // clock's windows answer a close request by saving and ending.
    LinuxProcess process([&orderlyEnd] {
        orderlyEnd.quitRequested();
        ArmEndDeadline();
        QCoreApplication::exit(0);
    });
    QtBalloon balloon;
    QtPopupMenu popupMenu;
    HintBalloons hints;
    Ports ports{settings,  autostart,  alarmDevice, clickDevice, shell,   desktop,  dialogs,
                alphaForm, mainWindow, clock,       process,     balloon, popupMenu};

    TForm1 form(ports, LoadFaceAssets(assets), std::move(ui));
    mainView.attach(form);

    // Every orderly end saves: a window manager's close of either window, the
    // session's end, SIGTERM, SIGHUP, SIGINT and SIGQUIT; the X connection's loss too.
    auto saveAndQuit = [&] { orderlyEnd.run([&] { form.SaveAndQuit(); }); };
    alphaForm.setCloseHandler(saveAndQuit);
    mainView.onClose = saveAndQuit;
    EndSignals endSignals(saveAndQuit);
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &app,
                     [&](QSessionManager&) { orderlyEnd.run([&] { form.QueryEndSession(); }); });

    // A change is written once the event loop has drawn it; a burst of events, once.
    bool savePending = false;
    form.SaveChangesSoon = [&] {
        if (savePending) return;
        savePending = true;
        QTimer::singleShot(0, &app, [&] {
            savePending = false;
            form.SaveChanges();
        });
    };
    SetSaveAtExit([&] {
        if (!orderlyEnd.ending()) form.SaveSettings();
    });

    form.FormCreate();
    // The loop shows the main window above AlphaForm.
    form.Form.setVisible(true);

    QtSecondTimer timer;
    timer.start([&form] {
        try {
            form.JvTimer1Timer();
        } catch (const std::exception&) {
            // A tick contains its own errors; the next one starts as usual.
        }
    });

    // A machine that wakes up ticks at once: a late alarm rings without waiting for the
    // timer, and the ticks fall just past the wall clock's seconds again.
    ResumeWatch resumeWatch([&timer] { timer.tickNow(); });

    app.exec();
    SetSaveAtExit(nullptr);

    timer.stop();
    form.FormDestroy();
    mainView.detach();
    return 0;
}
