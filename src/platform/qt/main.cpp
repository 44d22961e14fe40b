// The dorvane program on Linux: the Qt desktop's adapters, handed over to the session
// (app/session.h), which runs the clock's life from the single-instance marker to the end.
#include <QApplication>
#include <QSessionManager>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/session.h"
#include "app/tform1.h"
#include "platform/linux/data_folder.h"
#include "platform/linux/linux_process.h"
#include "platform/linux/resume_watch.h"
#include "platform/linux/sound_helper_main.h"
#include "platform/qt/display_check.h"
#include "platform/qt/end_signals.h"
#include "platform/qt/qt_adapters.h"
#include "platform/qt/qt_application.h"
#include "platform/qt/screen_scale.h"
#include "platform/qt/startup_notice.h"

using namespace dorvane;

int main(int argc, char** argv) {
    // The clock's sound helper is this program started again: it needs nothing of Qt. It
    // ends without running the exit handlers of the libraries it maps but never started.
    if (IsSoundHelperStart(argc, argv)) std::_Exit(RunSoundHelper(argc, argv));
    PrepareQtEnvironment();
    // Without a display Qt would abort: say so in one line instead.
    DisplayCheck display = CheckDisplay();
    if (!display.ok) {
        std::fprintf(stderr, "%s\n", display.problem.c_str());
        return 1;
    }
    // A second start ends here, before Qt, the windows or the sound devices are made; the
    // launcher's "starting" feedback for it ends at once, not at the desktop's timeout.
    LinuxProcess starting{nullptr};
    if (auto status = ClaimSingleInstance(starting)) {
        EndStartupNotice(display.held.get());
        return *status;
    }
    // The program reads no command line, so Qt is not given it either.
    int qtArgc = argc > 0 ? 1 : 0;
    QApplication app(qtArgc, argv);
    display.held.reset();  // Qt has its own connection now
    PrepareQtApplication();
    // The primary screen's scale, for the whole run: the windows are made at it.
    const ClockScale scale = ClockScaleFor(ScreenPixelRatio());
    SetClockScale(scale);

    QtAdapters qt;
    Session session(qt.ports, qt.loop, qt.timer, DataFolderFor(OwnExecutablePath()));
    session.pictureScale = scale.pictures;
    session.attachViews = [&qt](TForm1& form) {
        UseProgramPictures(form.Ui());
        qt.mainView.attach(form);
    };
    session.detachViews = [&qt] { qt.mainView.detach(); };
    session.instanceClaimed = true;
    // The ends that come through no window: SIGTERM, SIGHUP, SIGINT, SIGQUIT, the session's.
    EndSignals endSignals([&session] { session.End(); });
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &app,
                     [&session](QSessionManager&) { session.QueryEndSession(); });
    // A machine that wakes up ticks at once: a late alarm rings without waiting for the
    // timer, and the ticks fall just past the wall clock's seconds again. The watch joins
    // the system bus once the loop runs, after the face is on screen.
    std::unique_ptr<ResumeWatch> resumeWatch;
    QTimer::singleShot(0, &app, [&resumeWatch, &qt] {
        resumeWatch = std::make_unique<ResumeWatch>([&qt] { qt.timer.tickNow(); });
    });
    return session.Run();
}
