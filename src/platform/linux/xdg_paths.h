// Where the freedesktop base directories put the program's files.
#pragma once

#include <string>
#include <vector>

namespace dorvane {

// $XDG_CONFIG_HOME when it is an absolute path, else $HOME/.config (the passwd entry's home
// when HOME is unset).
std::string XdgConfigHome();

// $XDG_DATA_HOME when it is an absolute path, else $HOME/.local/share.
std::string XdgDataHome();

// The absolute folders of $XDG_DATA_DIRS, in order; /usr/local/share and /usr/share when it
// is unset or empty.
std::vector<std::string> XdgDataDirs();

}  // namespace dorvane
