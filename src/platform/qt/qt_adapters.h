// Every adapter of the Qt desktop on Linux, built in order once QApplication runs, and the
// ports the session hands to the form.
#pragma once

#include "platform/linux/autostart_entry.h"
#include "platform/linux/data_folder.h"
#include "platform/linux/linux_process.h"
#include "platform/linux/loaded_media_device.h"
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
    // GStreamer and its libraries are loaded with the sound module, at the first sound or
    // when a device is made ready; the module's file is read at start-up.
    SoundLibrary sound{SoundModuleFor(process.executablePath())};
    LoadedMediaDevice alarmDevice{sound};
    LoadedMediaDevice clickDevice{sound};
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
    // GStreamer is shared by every device: readying one readies the switch's and the
    // drop's sounds and the alarm's.
    SoundOnApproach soundOnApproach{{&mainView, alphaForm.widget()},
                                    [this] { clickDevice.getReady(); }};
    Ports ports{settings,  autostart,  alarmDevice, clickDevice, shell,   desktop,  dialogs,
                alphaForm, mainWindow, clock,       process,     balloon, popupMenu};
};

}  // namespace dorvane
