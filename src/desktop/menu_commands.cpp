// The pop-up menu and its desktop commands.
#include "desktop/menu_commands.h"

#include <exception>
#include <utility>

#include "settings/settings_store.h"

namespace dorvane {

namespace {
constexpr const char* kRunKeyWarning =
    "Ooops ! Un problème est survenu au cours de l'utilisation de votre base\r\nde registre ! "
    "L'opération demandée n'a peut-être pas été effectuée !";
constexpr const char* kLaunchCaption = "Launch at startup";
}  // namespace

// The controls are references only, while Needs also owns a string and is therefore moved; the
// items and ports referred to must outlive this object.
MenuCommands::MenuCommands(MenuControls controls, Needs needs)
    : c_(controls), needs_(std::move(needs)) {}

void MenuCommands::Open() {
    const Point first = needs_.desktop.cursorPos();
    const Point second = needs_.desktop.cursorPos();
    // The menu's corner goes 3 pixels left of and above the pointer: at (100, 50) it opens at (97,
    // 47).
    MenuItem* chosen = needs_.popupMenu.track(c_.PopupMenu1, {second.x - 3, first.y - 3});
    if (chosen && chosen->enabled() && !chosen->separator() && chosen->onClick) chosen->onClick();
}

// The item's tag picks the direction: 0 writes the entry with the program's own path and ends at
// 1, any other value removes it and ends at 0.
void MenuCommands::LaunchAtStartup() {
    Desktop& desktop = needs_.desktop;
    if (c_.Actifaudmarrage1.tag() == 0) {
        bool written = false;
        try {
            written = needs_.startupEntry.write(needs_.process.executablePath());
        } catch (const std::exception&) {
            // An exception counts as a failed write, so it reaches the same warning and does not
            // leave the handler.
            written = false;
        }
        if (written) {
            desktop.beep(Beep::Asterisk);
        } else {
            desktop.beep(Beep::Hand);
            needs_.dialogs.messageBox(kWarningCaption, kRunKeyWarning, BoxIcon::Warning);
        }
        desktop.beep(Beep::Asterisk);
        c_.Actifaudmarrage1.setTag(1);
        c_.Actifaudmarrage1.setPicture(needs_.launchOn);
    } else {
        bool removed = false;
        try {
            removed = needs_.startupEntry.remove();
        } catch (const std::exception&) {
            removed = false;
        }
        if (!removed) {
            desktop.beep(Beep::Plain);
            needs_.dialogs.messageBox(kWarningCaption, kRunKeyWarning, BoxIcon::Warning);
        }
        desktop.beep(Beep::Asterisk);
        c_.Actifaudmarrage1.setTag(0);
        c_.Actifaudmarrage1.setPicture(needs_.launchOff);
    }
    // Both directions share this caption; the tag and the picture tell on from off.
    c_.Actifaudmarrage1.setCaption(kLaunchCaption);
}

void MenuCommands::RememberPosition() {
    // Mark and tag are both set from this one value, so they agree afterwards; any tag other than
    // 0 counts as on.
    const bool on = c_.Memposition.tag() == 0;
    c_.Memposition.setChecked(on);
    c_.Memposition.setTag(on ? 1 : 0);
}

void MenuCommands::HideTaskbarButton() {
    // The check mark is the state read here. It changes after the desktop call, so if that call
    // throws, the mark keeps its old value.
    if (c_.BoutMask.checked()) {
        needs_.desktop.setTaskbarButtonVisible(true);
        c_.BoutMask.setChecked(false);
    } else {
        needs_.desktop.setTaskbarButtonVisible(false);
        c_.BoutMask.setChecked(true);
    }
}

void MenuCommands::OpenMakerSite() {
    needs_.shell.openUrl(needs_.makerAddress);
}

}  // namespace dorvane
