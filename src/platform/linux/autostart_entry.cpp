/*
 * Builds a desktop entry that starts an executable, and removes or looks for that entry at the
 * path given at construction. The executable's path passes through two layers: ExecLine quotes it
 * for the Exec value, then GKeyFile escapes that value when storing it. No state but the entry's
 * path is kept, so exists() asks the disk at each call.
 */
#include "platform/linux/autostart_entry.h"

#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/linux/atomic_file.h"
#include "platform/linux/data_folder.h"
#include "platform/linux/xdg_paths.h"

namespace dorvane {

AutostartEntry::AutostartEntry(std::string path) : path_(std::move(path)) {}

std::string AutostartEntry::DefaultPath() {
    return XdgConfigHome() + "/autostart/dorvane.desktop";
}

std::string AutostartEntry::QuoteExecArgument(const std::string& argument) {
    // Characters that make the Desktop Entry rules require the argument to be quoted.
    static constexpr const char* kReserved = " \t\n\"'\\><~|&;$*?#()`";
    std::string body;
    for (const char c : argument) {
        if (c == '%') {
            body += "%%";  // a literal percent sign, never a field code
        } else if (c == '"' || c == '`' || c == '$' || c == '\\') {
            body += '\\';
            body += c;
        } else {
            body += c;
        }
    }
    // Decided on the raw argument: each character escaped with a backslash above is also in
    // kReserved, so a body with backslashes is never returned unquoted.
    const bool quote = argument.empty() || argument.find_first_of(kReserved) != std::string::npos;
    if (!quote) return body;  // at most doubled percent signs, which need no quotes
    return "\"" + body + "\"";
}

std::string AutostartEntry::ExecLine(const std::string& executablePath) {
    const std::string quoted = QuoteExecArgument(executablePath);
    // For example, /opt/50%/dorvane gives env /opt/50%%/dorvane.
    if (executablePath.find('%') == std::string::npos) return quoted;
    return "env " + quoted;
}

bool AutostartEntry::write(const std::string& executablePath) {
    if (executablePath.empty() ||
        !g_utf8_validate(executablePath.data(), static_cast<gssize>(executablePath.size()),
                         nullptr) ||
        executablePath.find('\0') != std::string::npos) {
        return false;
    }
    GKeyFile* file = g_key_file_new();
    constexpr const char* kGroup = "Desktop Entry";
    g_key_file_set_string(file, kGroup, "Type", "Application");
    g_key_file_set_string(file, kGroup, "Name", "Dorvane");
    g_key_file_set_string(file, kGroup, "Comment", kApplicationComment);
    const std::string icon = DesktopIconFor(executablePath);
    if (!icon.empty()) g_key_file_set_string(file, kGroup, "Icon", icon.c_str());
    // Backslashes are doubled here: /opt/a$b is quoted as "/opt/a\$b" and stored as "/opt/a\\$b".
    g_key_file_set_string(file, kGroup, "Exec", ExecLine(executablePath).c_str());
    g_key_file_set_string(file, kGroup, "Terminal", "false");
    g_key_file_set_string(file, kGroup, "X-GNOME-Autostart-enabled", "true");
    gsize size = 0;
    gchar* data = g_key_file_to_data(file, &size, nullptr);
    const std::string contents(data, size);
    g_free(data);
    g_key_file_unref(file);
    // The folder must come first, since the new content is written beside the target before it
    // takes its name.
    return MakeParentFolders(path_) && ReplaceFileAtomically(path_, contents, 0644);
}

bool AutostartEntry::remove() {
    return unlink(path_.c_str()) == 0 || errno == ENOENT;
}

bool AutostartEntry::exists() {
    struct stat info {};
    // lstat does not follow links, so a dangling link counts as an entry, just as remove() would
    // unlink the link itself.
    return lstat(path_.c_str(), &info) == 0;
}

}  // namespace dorvane
