#include "platform/linux/settings_file.h"

#include <fcntl.h>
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

// The text as stored: up to a zero byte, as a registry string, escaped; nothing when a key
// file cannot give it back.
std::optional<std::string> StoredForm(const std::string& text) {
    return EscapeKeyFileValue(std::string_view(text).substr(0, text.find('\0')));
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
        // Made whole beside it and linked in, never over a file that appeared in between.
        const std::string empty = std::string("[") + kGroup + "]\n";
        if (CreateFileAtomically(path_, empty, 0600) == NewFile::Failed) return false;
    }
    return open();
}

StoredValue SettingsFile::query(const std::string& name) {
    StoredValue result;
    if (!open_ || !IsStorableKeyName(name)) return result;  // Missing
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
        std::optional<std::string> escaped = StoredForm(text);
        if (!IsStorableKeyName(name) || !escaped) return false;
        stored.emplace_back(name, std::move(*escaped));
    }
    return rewrite([&stored](KeyFileText& file) {
        for (const auto& [name, escaped] : stored) file.set(kGroup, name, escaped);
        return true;
    });
}

bool SettingsFile::remove(const std::string& name) {
    if (!IsStorableKeyName(name)) return false;
    return rewrite([&name](KeyFileText& file) { return file.remove(kGroup, name); });
}

void SettingsFile::close() {
    open_ = false;
    contents_.reset();
}

std::vector<int> SettingsFile::unreadableLines() const {
    return contents_ ? contents_->unreadableLines() : std::vector<int>{};
}

// A run that ended in the middle of a save may have left its file in the making beside
// this one (never beside a link's target: that folder is not the clock's).
void SettingsFile::removeStaleTemporaries() {
    if (swept_) return;
    swept_ = true;
    RemoveStaleTemporaries(path_);
}

}  // namespace dorvane
