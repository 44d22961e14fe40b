// Where the freedesktop base directories put the program's files.
#pragma once

#include <string>

namespace dorvane {

// $XDG_CONFIG_HOME when it is an absolute path, else $HOME/.config (the passwd entry's home
// when HOME is unset).
std::string XdgConfigHome();

// $XDG_CACHE_HOME when it is an absolute path, else $HOME/.cache (the passwd entry's home
// when HOME is unset).
std::string XdgCacheHome();

}  // namespace dorvane
