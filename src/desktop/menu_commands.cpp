// The pop-up menu and its desktop commands.
#include <exception>

#include "app/tform1.h"
#include "settings/settings_store.h"

namespace dorvane {

namespace {
constexpr const char* kRunKeyWarning =
    "Ooops ! Un problème est survenu au cours de l'utilisation de votre base\r\nde registre ! "
    "L'opération demandée n'a peut-être pas été effectuée !";
constexpr const char* kLaunchCaption = "Launch at startup";
}  // namespace

void TForm1::Image17MouseDown(MouseButton) {
    const Point first = ports_.desktop.cursorPos();
    const Point second = ports_.desktop.cursorPos();
    MenuItem* chosen = ports_.popupMenu.track(PopupMenu1, {second.x - 3, first.y - 3});
    if (chosen && chosen->enabled() && !chosen->separator() && chosen->onClick) chosen->onClick();
}

void TForm1::Actifaudmarrage1Click() {
    Desktop& desktop = ports_.desktop;
    if (Actifaudmarrage1.tag() == 0) {
        bool written = false;
        try {
            written = ports_.startupEntry.write(ports_.process.executablePath());
        } catch (const std::exception&) {
            written = false;
        }
        if (written) {
            desktop.beep(Beep::Asterisk);
        } else {
            desktop.beep(Beep::Hand);
            ports_.dialogs.messageBox(kWarningCaption, kRunKeyWarning, BoxIcon::Warning);
        }
        desktop.beep(Beep::Asterisk);
        Actifaudmarrage1.setTag(1);
        Actifaudmarrage1.setPicture(uiAssets_.launchOn);
    } else {
        bool removed = false;
        try {
            removed = ports_.startupEntry.remove();
        } catch (const std::exception&) {
            removed = false;
        }
        if (!removed) {
            desktop.beep(Beep::Plain);
            ports_.dialogs.messageBox(kWarningCaption, kRunKeyWarning, BoxIcon::Warning);
        }
        desktop.beep(Beep::Asterisk);
        Actifaudmarrage1.setTag(0);
        Actifaudmarrage1.setPicture(uiAssets_.launchOff);
    }
    Actifaudmarrage1.setCaption(kLaunchCaption);
}

void TForm1::MempositionClick() {
    const bool on = Memposition.tag() == 0;
    Memposition.setChecked(on);
    Memposition.setTag(on ? 1 : 0);
}

void TForm1::BoutMaskClick() {
    if (BoutMask.checked()) {
        ports_.desktop.setTaskbarButtonVisible(true);
        BoutMask.setChecked(false);
    } else {
        ports_.desktop.setTaskbarButtonVisible(false);
        BoutMask.setChecked(true);
    }
}

void TForm1::fondClick() {
    ports_.shell.openUrl(sites_.maker);
}

// The donation line stays disabled; choosing it does nothing.
void TForm1::traitClick() {}

}  // namespace dorvane
