// Every adapter of the Qt desktop on Linux, built in order once QApplication runs, and the
// ports the session hands to the form.
#pragma once

#include <QSocketNotifier>

#include "platform/linux/autostart_entry.h"
#include "platform/linux/data_folder.h"
#include "platform/linux/helper_media_device.h"
#include "platform/linux/linux_process.h"
#include "platform/linux/pulse_tones.h"
#include "platform/linux/settings_file.h"
#include "platform/linux/system_clock.h"
#include "platform/linux/url_opener.h"
#include "platform/qt/hint_balloons.h"
#include "platform/qt/main_window.h"
#include "platform/qt/qt_balloon.h"
#include "platform/qt/qt_desktop.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_event_loop.h"
#include "platform/qt/qt_popup_menu.h"
#include "platform/qt/second_timer.h"
#include "platform/qt/sound_on_approach.h"
#include "ports/ports.h"

namespace dorvane {

struct QtAdapters {
    QtAdapters();
    QtAdapters(const QtAdapters&) = delete;
    QtAdapters& operator=(const QtAdapters&) = delete;

    // Tells once, on the standard error output and in a notice that does not wait, that the
    // sound module cannot be loaded.
    void tellSoundModuleFailure(const std::string& why);

    QtEventLoop loop;
    LinuxProcess process{[this] { loop.end(); }};
    SettingsFile settings{SettingsFile::DefaultPath()};
    AutostartEntry autostart{AutostartEntry::DefaultPath()};
    // The sound devices play in the sound helper, a process started when a sound is wanted
    // soon and let go when none is; the module's file is read at start-up, the helper's
    // notices are served by the UI thread's loop (soundNotices).
    SoundLibrary sound{SoundModuleFor(process.executablePath())};
    SoundHelper soundHelper{sound};
    QSocketNotifier soundNotices{soundHelper.eventFd(), QSocketNotifier::Read};
    HelperMediaDevice alarmDevice{soundHelper};
    HelperMediaDevice clickDevice{soundHelper};
    UrlOpener shell;
    // The beeps, the alarm's last resort, need neither the sound module nor GStreamer.
    PulseTones tones;
    QtDesktop desktop;
    QtDialogs dialogs;
    QtLayeredWindow alphaForm;
    MainWindowView mainView{alphaForm};
    QtMainWindow mainWindow{mainView};
    SystemClock clock;
    QtBalloon balloon;
    QtPopupMenu popupMenu;
    HintBalloons hints;
    QtSecondTimer timer;
    // One helper serves every device: readying one readies the switch's and the drop's
    // sounds and the alarm's.
    SoundOnApproach soundOnApproach{{&mainView, alphaForm.widget()},
                                    [this] { clickDevice.getReady(); }};
    Ports ports{settings,  autostart,  alarmDevice, clickDevice, shell,   desktop,  dialogs,
                alphaForm, mainWindow, clock,       process,     balloon, popupMenu};
};

}  // namespace dorvane
