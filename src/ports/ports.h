// Every port the core needs, handed to TForm1 at creation. The desktop backend
// fills it with real adapters; tests fill it with the fakes of tests/support.
#pragma once

#include "ports/balloon.h"
#include "ports/desktop.h"
#include "ports/dialogs.h"
#include "ports/layered_window.h"
#include "ports/local_clock.h"
#include "ports/main_window.h"
#include "ports/media_device.h"
#include "ports/popup_menu.h"
#include "ports/process.h"
#include "ports/settings_key.h"
#include "ports/shell.h"
#include "ports/startup_entry.h"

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
