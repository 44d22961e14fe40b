#include "platform/linux/settings_file.h"

#include <fcntl.h>
#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <utility>

#include "platform/linux/atomic_file.h"
#include "platform/linux/xdg_paths.h"

namespace dorvane {

namespace {

constexpr const char* kGroup = "Dorvane";
constexpr GKeyFileFlags kLoadFlags =
    static_cast<GKeyFileFlags>(G_KEY_FILE_KEEP_COMMENTS | G_KEY_FILE_KEEP_TRANSLATIONS);

struct KeyFileDeleter {
    void operator()(GKeyFile* file) const { g_key_file_unref(file); }
};
using KeyFilePtr = std::unique_ptr<GKeyFile, KeyFileDeleter>;

enum class Load { Ok, Missing, Failed };

// Reads and parses the whole file. Missing means there is no file at all.
Load LoadKeyFile(const std::string& path, KeyFilePtr& out) {
    KeyFilePtr file(g_key_file_new());
    GError* error = nullptr;
    if (!g_key_file_load_from_file(file.get(), path.c_str(), kLoadFlags, &error)) {
        const bool missing = g_error_matches(error, G_FILE_ERROR, G_FILE_ERROR_NOENT);
        g_clear_error(&error);
        return missing ? Load::Missing : Load::Failed;
    }
    out = std::move(file);
    return Load::Ok;
}

bool IsRegularFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// A name a keyfile can hold as a key and give back unchanged.
bool IsStorableName(const std::string& name) {
    if (name.empty() || !g_utf8_validate(name.data(), static_cast<gssize>(name.size()), nullptr))
        return false;
    if (name.find_first_of("=[]\n\r") != std::string::npos) return false;
    if (g_ascii_isspace(name.front()) || g_ascii_isspace(name.back())) return false;
    return name.find('\0') == std::string::npos;
}

// Saves the keyfile over `path`: through a symbolic link to its target, keeping the mode.
bool SaveKeyFile(GKeyFile* file, const std::string& path) {
    std::string target = path;
    if (char* resolved = realpath(path.c_str(), nullptr)) {
        target = resolved;
        std::free(resolved);
    }
    struct stat info {};
    if (stat(target.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    // The rename would replace a file the user may not write; refuse as the file itself does.
    if (access(target.c_str(), W_OK) != 0) return false;
    gsize size = 0;
    gchar* data = g_key_file_to_data(file, &size, nullptr);
    const std::string contents(data, size);
    g_free(data);
    return ReplaceFileAtomically(target, contents, info.st_mode & 07777);
}

}  // namespace

SettingsFile::SettingsFile(std::string path) : path_(std::move(path)) {}

std::string SettingsFile::DefaultPath() {
    return XdgConfigHome() + "/Meltrin/Dorvane.conf";
}

bool SettingsFile::open() {
    open_ = IsRegularFile(path_) && access(path_.c_str(), R_OK | W_OK) == 0;
    return open_;
}

bool SettingsFile::create() {
    if (!IsRegularFile(path_)) {
        if (!MakeParentFolders(path_)) return false;
        // Written beside the file, then linked in: link() fails with EEXIST instead of
        // replacing a file that appeared in between, and the file never shows half written.
        const std::string empty = std::string("[") + kGroup + "]\n";
        std::string temp = path_ + ".XXXXXX";
        const int fd = g_mkstemp_full(temp.data(), O_RDWR | O_CLOEXEC, 0600);
        if (fd < 0) return false;
        bool ok = ::write(fd, empty.data(), empty.size()) == static_cast<ssize_t>(empty.size());
        ok = fsync(fd) == 0 && ok;
        ok = ::close(fd) == 0 && ok;
        ok = ok && (link(temp.c_str(), path_.c_str()) == 0 || errno == EEXIST);
        unlink(temp.c_str());
        if (!ok) return false;
    }
    return open();
}

StoredValue SettingsFile::query(const std::string& name) {
    StoredValue result;
    if (!open_ || !IsStorableName(name)) return result;  // Missing
    KeyFilePtr file;
    switch (LoadKeyFile(path_, file)) {
        case Load::Missing:
            return result;
        case Load::Failed:
            result.status = StoredValue::Status::ReadError;
            return result;
        case Load::Ok:
            break;
    }
    if (!g_key_file_has_key(file.get(), kGroup, name.c_str(), nullptr)) return result;
    GError* error = nullptr;
    gchar* text = g_key_file_get_string(file.get(), kGroup, name.c_str(), &error);
    if (error != nullptr) {
        // A broken escape or bytes that are not UTF-8: there, but not a text.
        g_clear_error(&error);
        g_free(text);
        result.status = StoredValue::Status::OtherType;
        return result;
    }
    result.status = StoredValue::Status::Text;
    result.data = text != nullptr ? text : "";
    g_free(text);
    return result;
}

bool SettingsFile::write(const std::string& name, const std::string& text) {
    if (!open_ || !IsStorableName(name)) return false;
    // The stored text ends at a zero byte, as a registry string does.
    const std::string stored = text.substr(0, text.find('\0'));
    if (!g_utf8_validate(stored.data(), static_cast<gssize>(stored.size()), nullptr)) return false;
    KeyFilePtr file;
    if (LoadKeyFile(path_, file) != Load::Ok) return false;
    g_key_file_set_string(file.get(), kGroup, name.c_str(), stored.c_str());
    return SaveKeyFile(file.get(), path_);
}

bool SettingsFile::remove(const std::string& name) {
    if (!open_ || !IsStorableName(name)) return false;
    KeyFilePtr file;
    if (LoadKeyFile(path_, file) != Load::Ok) return false;
    if (!g_key_file_has_key(file.get(), kGroup, name.c_str(), nullptr)) return true;
    g_key_file_remove_key(file.get(), kGroup, name.c_str(), nullptr);
    return SaveKeyFile(file.get(), path_);
}

void SettingsFile::close() {
    open_ = false;
}

}  // namespace dorvane
