// Where the program finds its own pictures, sounds and sound module, and how the desktop
// names it.
//
// An installed copy keeps them in <prefix>/share/dorvane and <prefix>/<libdir>/dorvane
// beside <prefix>/bin/dorvane, so the prefix can be anything (/usr, /usr/local, a folder
// in the user's home). A program in the build tree finds them beside itself, where the
// build puts them.
#pragma once

#include <string>

namespace dorvane {

// The desktop's name of the program: its launcher is <id>.desktop, its icon <id>.
inline constexpr const char* kApplicationId = DORVANE_APP_ID;
// The one-line description shown by launchers and session settings.
inline constexpr const char* kApplicationComment = DORVANE_APP_COMMENT;

// <program folder>/../share/dorvane/ when that folder is there, else the program's folder;
// ends in '/'. Empty for a path with no folder.
std::string DataFolderFor(const std::string& executablePath);

// <program folder>/<libdir relative to bindir>/dorvane/dorvane-sound.so when that file is
// there, else the file of that name beside the program. Empty for a path with no folder.
std::string SoundModuleFor(const std::string& executablePath);

// The Icon value of a desktop entry for the program at this path: the icon's name when
// the program's prefix holds it in the hicolor theme and that prefix is one the desktop
// searches, else the full path of the icon picture in its data folder.
std::string DesktopIconFor(const std::string& executablePath);

}  // namespace dorvane
