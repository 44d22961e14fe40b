#include "platform/linux/settings_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <utility>

#include "platform/linux/atomic_file.h"
#include "platform/linux/xdg_paths.h"

namespace dorvane {

namespace {

constexpr const char* kGroup = "Dorvane";
constexpr off_t kMaxSize = 64 << 20;

// The whole file, when it is a regular file that can be read; never blocks on a FIFO.
std::optional<std::string> ReadRegularFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    std::optional<std::string> result;
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= kMaxSize) {
        std::string data;
        char buffer[65536];
        ssize_t n = 0;
        while ((n = ::read(fd, buffer, sizeof buffer)) > 0) {
            data.append(buffer, static_cast<std::size_t>(n));
            if (data.size() > static_cast<std::size_t>(kMaxSize)) break;
        }
        if (n == 0) result = std::move(data);
    }
    ::close(fd);
    return result;
}

// Something is at the path (a file, a folder, a link even if dangling), or the way to it is
// refused: the key exists, though it may not be readable.
bool SomethingThere(const std::string& path) {
    struct stat info {};
    if (lstat(path.c_str(), &info) == 0) return true;
    return errno != ENOENT && errno != ENOTDIR;
}

// A name a keyfile can hold as a key and give back unchanged.
bool IsStorableName(const std::string& name) {
    if (name.empty() || !g_utf8_validate(name.data(), static_cast<gssize>(name.size()), nullptr))
        return false;
    if (name.find_first_of("=[]\n\r") != std::string::npos) return false;
    if (g_ascii_isspace(name.front()) || g_ascii_isspace(name.back())) return false;
    return name.find('\0') == std::string::npos;
}

// The text as stored: up to a zero byte, as a registry string; nothing when not UTF-8.
std::optional<std::string> StorableText(const std::string& text) {
    std::string stored = text.substr(0, text.find('\0'));
    if (!g_utf8_validate(stored.data(), static_cast<gssize>(stored.size()), nullptr))
        return std::nullopt;
    return stored;
}

// "Dorvane.conf.Ab3xYz": the name GLib and create() give a replacement in the making.
bool IsTemporaryOf(const std::string& entry, const std::string& base) {
    if (entry.size() != base.size() + 7 || entry.compare(0, base.size(), base) != 0 ||
        entry[base.size()] != '.')
        return false;
    for (std::size_t i = base.size() + 1; i < entry.size(); ++i) {
        if (!g_ascii_isalnum(entry[i])) return false;
    }
    return true;
}

std::string Target(const std::string& path) {
    std::string target = path;
    if (char* resolved = realpath(path.c_str(), nullptr)) {
        target = resolved;
        std::free(resolved);
    }
    return target;
}

}  // namespace

SettingsFile::SettingsFile(std::string path) : path_(std::move(path)) {}

std::string SettingsFile::DefaultPath() {
    return XdgConfigHome() + "/Meltrin/Dorvane.conf";
}

bool SettingsFile::open() {
    contents_.reset();
    open_ = SomethingThere(path_);
    if (!open_) return false;
    if (std::optional<std::string> data = ReadRegularFile(path_)) {
        contents_ = KeyFileText::Parse(*data);
    }
    return true;
}

bool SettingsFile::create() {
    if (!SomethingThere(path_)) {
        if (!MakeParentFolders(path_)) return false;
        removeStaleTemporaries();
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
    if (!contents_) {
        result.status = StoredValue::Status::ReadError;
        return result;
    }
    const std::optional<std::string> raw = contents_->rawValue(kGroup, name);
    if (!raw) return result;
    const std::optional<std::string> text = UnescapeKeyFileValue(*raw);
    if (!text) {
        // A broken escape or bytes that are not UTF-8: there, but not a text.
        result.status = StoredValue::Status::OtherType;
        return result;
    }
    result.status = StoredValue::Status::Text;
    result.data = *text;
    return result;
}

template <typename Change>
bool SettingsFile::rewrite(Change change) {
    if (!open_) return false;
    const std::string target = Target(path_);
    struct stat info {};
    if (stat(target.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    // The rename would replace a file the user may not write; refuse as the file itself does.
    if (access(target.c_str(), W_OK) != 0) return false;
    const std::optional<std::string> data = ReadRegularFile(target);
    if (!data) return false;  // never replace what could not be read
    KeyFileText file = KeyFileText::Parse(*data);
    if (!change(file)) return true;  // nothing to change
    removeStaleTemporaries();
    if (!ReplaceFileAtomically(target, file.text(), info.st_mode & 07777)) return false;
    contents_ = std::move(file);
    return true;
}

bool SettingsFile::write(const std::string& name, const std::string& text) {
    return writeAll({{name, text}});
}

bool SettingsFile::writeAll(const std::vector<std::pair<std::string, std::string>>& values) {
    std::vector<std::pair<std::string, std::string>> stored;
    for (const auto& [name, text] : values) {
        const std::optional<std::string> storable = StorableText(text);
        if (!IsStorableName(name) || !storable) return false;
        stored.emplace_back(name, EscapeKeyFileValue(*storable));
    }
    return rewrite([&stored](KeyFileText& file) {
        for (const auto& [name, escaped] : stored) file.set(kGroup, name, escaped);
        return true;
    });
}

bool SettingsFile::remove(const std::string& name) {
    if (!IsStorableName(name)) return false;
    return rewrite([&name](KeyFileText& file) { return file.remove(kGroup, name); });
}

void SettingsFile::close() {
    open_ = false;
    contents_.reset();
}

// A run ended between writing a replacement and renaming it (killed, or the machine went
// down) leaves it beside the file. Only one clock runs per session, so none is in use.
void SettingsFile::removeStaleTemporaries() {
    if (swept_) return;
    swept_ = true;
    const std::string target = Target(path_);
    for (const std::string& file : {path_, target}) {
        gchar* folder = g_path_get_dirname(file.c_str());
        gchar* base = g_path_get_basename(file.c_str());
        if (DIR* dir = opendir(folder)) {
            while (const dirent* entry = readdir(dir)) {
                if (!IsTemporaryOf(entry->d_name, base)) continue;
                struct stat info {};
                if (fstatat(dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
                    S_ISREG(info.st_mode) && info.st_uid == geteuid())
                    unlinkat(dirfd(dir), entry->d_name, 0);
            }
            closedir(dir);
        }
        g_free(folder);
        g_free(base);
    }
}

}  // namespace dorvane
