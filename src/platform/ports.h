// Every port the core needs, handed to TForm1 at creation. The desktop backend
// fills it with real adapters; tests fill it with the fakes of tests/support.
#pragma once

#include "platform/balloon.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "platform/layered_window.h"
#include "platform/local_clock.h"
#include "platform/main_window.h"
#include "platform/media_device.h"
#include "platform/popup_menu.h"
#include "platform/process.h"
#include "platform/settings_key.h"
#include "platform/shell.h"
#include "platform/startup_entry.h"

namespace dorvane {

struct Ports {
    SettingsKey& settings;
    StartupEntry& startupEntry;
    MediaDevice& alarmDevice;  // behind MediaPlayer1
    MediaDevice& clickDevice;  // behind MediaPlayer2
    Shell& shell;
    Desktop& desktop;
    Dialogs& dialogs;
    LayeredWindow& alphaForm;
    MainWindow& mainWindow;
    LocalClock& clock;
    Process& process;
    Balloon& balloon;
    PopupMenu& popupMenu;
};

}  // namespace dorvane
