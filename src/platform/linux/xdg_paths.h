// Where the freedesktop base directories put the program's files, and the account's home.
//
// The base directories are read from the environment at each call, not through GLib's
// g_get_user_config_dir, g_get_user_data_dir, g_get_home_dir or g_get_system_data_dirs:
// GLib keeps the first answer for the life of the process (a variable changed later, as the
// tests do, is not seen, and g_reload_user_special_dirs_cache does not reach these), and it
// takes a relative value as it is, where the base directory rules ignore it.
#pragma once

#include <string>
#include <vector>

namespace dorvane {

// The home of the process's user in the password database, whatever HOME says (the lock
// places depend on it); "" when the account has none that is absolute.
std::string AccountHome();

// $XDG_CONFIG_HOME when it is an absolute path, else <home>/.config, where the home is $HOME
// when absolute, else AccountHome(), else /tmp.
std::string XdgConfigHome();

// $XDG_DATA_HOME when it is an absolute path, else <home>/.local/share (the same home).
std::string XdgDataHome();

// The absolute folders of $XDG_DATA_DIRS, in order; /usr/local/share and /usr/share when it
// is unset or empty.
std::vector<std::string> XdgDataDirs();

}  // namespace dorvane
