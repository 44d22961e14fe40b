/*
 * Resolves each folder through a chain of fallbacks in which a relative or empty value counts as
 * unset, so the config and data homes are always absolute paths.
 */
#include "platform/linux/xdg_paths.h"

#include <glib.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace dorvane {

namespace {

// The variable's value when it is an absolute path, else nullptr.
const char* AbsoluteFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && g_path_is_absolute(value) ? value : nullptr;
}

std::string HomeDir() {
    if (const char* home = AbsoluteFromEnvironment("HOME")) return home;
    const std::string account = AccountHome();
    return account.empty() ? "/tmp" : account;
}

}  // namespace

std::string AccountHome() {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // The effective user decides, not the real one. The call also returns 0 when the account has
    // no entry, and then found stays null. pw_dir points into buffer, so the returned string
    // copies it before buffer goes.
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr && found->pw_dir != nullptr && g_path_is_absolute(found->pw_dir))
        return found->pw_dir;
    return "";
}

std::string XdgConfigHome() {
    if (const char* config = AbsoluteFromEnvironment("XDG_CONFIG_HOME")) return config;
    return HomeDir() + "/.config";
}

std::string XdgDataHome() {
    if (const char* data = AbsoluteFromEnvironment("XDG_DATA_HOME")) return data;
    return HomeDir() + "/.local/share";
}

std::vector<std::string> XdgDataDirs() {
    const char* value = std::getenv("XDG_DATA_DIRS");
    gchar** dirs =
        g_strsplit(value != nullptr && value[0] != '\0' ? value : "/usr/local/share:/usr/share",
                   G_SEARCHPATH_SEPARATOR_S, -1);
    std::vector<std::string> result;
    for (gchar** dir = dirs; *dir != nullptr; ++dir) {
        // Drops relative and empty entries: "/a::b:/c" gives /a and /c. If none is left the result
        // is empty, as the defaults stand in only for an unset or empty variable.
        if (g_path_is_absolute(*dir)) result.emplace_back(*dir);
    }
    g_strfreev(dirs);
    return result;
}

}  // namespace dorvane
