// Starting with the session: the XDG autostart entry
// $XDG_CONFIG_HOME/autostart/dorvane.desktop.
//
// Implements:
//  - write(): a Desktop Entry (Type=Application, Name=Dorvane, the launcher's Comment, Icon
//    as data_folder.h finds it for that executable, Exec=the executable,
//    X-GNOME-Autostart-enabled=true), the folder created when missing, the file replaced
//    atomically; Exec quoted by the Desktop Entry rules (double quotes around a path with
//    reserved characters, \" \` \$ \\ escaped inside, % doubled), then escaped as a keyfile
//    string; a path holding '%' is started through env (ExecLine);
//  - remove(): an entry that is not there is no error;
//  - exists().
// Does not implement:
//  - translations or the system-wide autostart folders (/etc/xdg/autostart): an
//    entry placed there by an installer is neither seen nor removed.
#pragma once

#include <string>

#include "ports/startup_entry.h"

namespace dorvane {

class AutostartEntry final : public StartupEntry {
  public:
    explicit AutostartEntry(std::string path);

    // $XDG_CONFIG_HOME/autostart/dorvane.desktop.
    static std::string DefaultPath();
    // One argument of an Exec line, quoted by the Desktop Entry rules (before keyfile escaping).
    static std::string QuoteExecArgument(const std::string& argument);
    // The Exec value that starts this executable (before keyfile escaping). GLib looks for
    // the first program of the line before it turns "%%" back into "%", and refuses an
    // entry whose program it cannot find: a path holding '%' is therefore handed to env.
    static std::string ExecLine(const std::string& executablePath);

    bool write(const std::string& executablePath) override;
    bool remove() override;
    bool exists() override;

  private:
    std::string path_;
};

}  // namespace dorvane
