// The pop-up menu and its desktop commands: launch at startup, remember the
// position, hide the taskbar button, the maker's web page. The themes' items
// are the form's (theme_selection.cpp).
#pragma once

#include <string>

#include "form/controls.h"
#include "form/picture.h"
#include "ports/desktop.h"
#include "ports/dialogs.h"
#include "ports/popup_menu.h"
#include "ports/process.h"
#include "ports/shell.h"
#include "ports/startup_entry.h"

namespace dorvane {

// The menu and the items whose commands live here; each item's Tag holds its state.
struct MenuControls {
    MenuItem& PopupMenu1;
    MenuItem& Actifaudmarrage1;  // Tag = launch at startup
    MenuItem& Memposition;       // Tag = remember position
    MenuItem& BoutMask;          // checked = the taskbar button hidden
};

class MenuCommands {
  public:
    struct Needs {
        Desktop& desktop;
        PopupMenu& popupMenu;
        StartupEntry& startupEntry;
        Process& process;
        Dialogs& dialogs;
        Shell& shell;
        std::string makerAddress;
        const Picture &launchOn, &launchOff;  // the launch item's picture, on and off
    };

    MenuCommands(MenuControls controls, Needs needs);

    // Opens the menu at the pointer and runs the item chosen.
    void Open();
    void LaunchAtStartup();
    void RememberPosition();
    void HideTaskbarButton();
    void OpenMakerSite();

  private:
    MenuControls c_;
    Needs needs_;
};

}  // namespace dorvane
