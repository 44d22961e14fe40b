#include "platform/linux/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <glib.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>

namespace dorvane {

namespace {

constexpr std::string_view kMarker = ".dorvane-save-";

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool WriteWhole(int fd, const std::string& contents) {
    std::size_t done = 0;
    while (done < contents.size()) {
        const ssize_t n = ::write(fd, contents.data() + done, contents.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    ::close(fd);
}

// A file in the making, written and flushed: unnamed (fd open, name empty) or named.
struct Made {
    int fd = -1;
    std::string name;  // the temporary name it has, if any
};

// Gives the unnamed file of `fd` the name `to`; false when it cannot (no /proc, taken).
bool NameUnnamed(int fd, const std::string& to) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    return linkat(AT_FDCWD, self.c_str(), AT_FDCWD, to.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

// Opens a new file named `temp` that no one else has open. A file of that name is a leftover
// of an earlier run with this process id: it is replaced once.
int OpenNamed(const std::string& temp) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int fd =
            ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd >= 0 || errno != EEXIST) return fd;
        unlink(temp.c_str());
    }
    return -1;
}

// Writes the content into a new file beside `path`, unnamed or under its temporary name.
std::optional<Made> WriteBeside(const std::string& path, const std::string& contents, mode_t mode,
                                bool unnamed) {
    Made made;
    if (unnamed) {
        made.fd = ::open(FolderOf(path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    } else {
        made.name = FolderOf(path) + "/" + TemporaryNameFor(BaseOf(path), getpid());
        made.fd = OpenNamed(made.name);
    }
    if (made.fd < 0) return std::nullopt;
    if (!WriteWhole(made.fd, contents) || fchmod(made.fd, mode) != 0 || fsync(made.fd) != 0) {
        ::close(made.fd);
        if (!made.name.empty()) unlink(made.name.c_str());
        return std::nullopt;
    }
    return made;
}

}  // namespace

std::string TemporaryNameFor(std::string_view base, pid_t pid) {
    return "." + std::string(base) + std::string(kMarker) + std::to_string(pid);
}

std::optional<pid_t> TemporaryNameOwner(std::string_view entry, std::string_view base) {
    const std::size_t head = 1 + base.size() + kMarker.size();
    if (entry.size() <= head || entry.front() != '.' || entry.substr(1, base.size()) != base ||
        entry.substr(1 + base.size(), kMarker.size()) != kMarker)
        return std::nullopt;
    const std::string_view digits = entry.substr(head);
    if (digits.front() == '0') return std::nullopt;
    pid_t pid = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
    if (ec != std::errc{} || end != digits.data() + digits.size() || pid <= 0) return std::nullopt;
    return pid;
}

bool ReplaceFileAtomically(const std::string& path, const std::string& contents, mode_t mode) {
    // Unnamed first; where the file system has no unnamed files, or no /proc to name one
    // by, under the temporary name from the start.
    for (const bool unnamed : {true, false}) {
        std::optional<Made> made = WriteBeside(path, contents, mode, unnamed);
        if (!made) continue;
        if (unnamed) {
            // rename() replaces, linkat() does not: the complete file takes its temporary
            // name for the moment of the rename.
            const std::string temp =
                FolderOf(path) + "/" + TemporaryNameFor(BaseOf(path), getpid());
            bool named = NameUnnamed(made->fd, temp);
            if (!named && errno == EEXIST)
                named = unlink(temp.c_str()) == 0 && NameUnnamed(made->fd, temp);
            if (!named) {
                ::close(made->fd);
                continue;
            }
            made->name = temp;
        }
        ::close(made->fd);
        if (rename(made->name.c_str(), path.c_str()) != 0) {
            unlink(made->name.c_str());
            return false;
        }
        SyncFolder(FolderOf(path));
        return true;
    }
    return false;
}

NewFile CreateFileAtomically(const std::string& path, const std::string& contents, mode_t mode) {
    for (const bool unnamed : {true, false}) {
        const std::optional<Made> made = WriteBeside(path, contents, mode, unnamed);
        if (!made) continue;
        // link() and linkat() never replace: a file that appeared meanwhile stays.
        const bool linked =
            unnamed ? NameUnnamed(made->fd, path) : link(made->name.c_str(), path.c_str()) == 0;
        const int error = errno;
        if (!unnamed) unlink(made->name.c_str());
        ::close(made->fd);
        if (linked) {
            SyncFolder(FolderOf(path));
            return NewFile::Made;
        }
        if (error == EEXIST) return NewFile::AlreadyThere;
    }
    return NewFile::Failed;
}

void RemoveStaleTemporaries(const std::string& path) {
    const std::string base = BaseOf(path);
    DIR* dir = opendir(FolderOf(path).c_str());
    if (dir == nullptr) return;
    while (const dirent* entry = readdir(dir)) {
        const std::optional<pid_t> owner = TemporaryNameOwner(entry->d_name, base);
        // A save of a clock still running (on another display) is left to it.
        if (!owner || *owner == getpid() || kill(*owner, 0) == 0 || errno != ESRCH) continue;
        struct stat info {};
        if (fstatat(dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(info.st_mode) && info.st_uid == geteuid())
            unlinkat(dirfd(dir), entry->d_name, 0);
    }
    closedir(dir);
}

bool MakeParentFolders(const std::string& path) {
    gchar* folder = g_path_get_dirname(path.c_str());
    const bool ok = g_mkdir_with_parents(folder, 0700) == 0;
    g_free(folder);
    return ok;
}

}  // namespace dorvane
