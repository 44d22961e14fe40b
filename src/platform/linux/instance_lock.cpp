/*
 * Marks a running instance by holding flock on a file of the same name in up to three folders.
 * AcquireInstanceLock() builds that name from the given name and the display, then tries each
 * folder that passes the ownership checks. One file locked by another instance is enough for
 * AlreadyExists, and the locks taken so far are given back. The kernel drops the locks when the
 * process ends, so a file left behind blocks no later start.
 */
#include "platform/linux/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/linux/xdg_paths.h"

namespace dorvane {

namespace {

// A '/' is not among them, so a host that contains one adds no folder level to the lock file's
// name.
bool SafeChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '-';
}

// A folder of the user's own: a real folder (no link), owned by the user.
bool OwnFolder(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid();
}

// Makes a private folder (0700) unless it exists; true when it is then the user's own.
bool PrivateFolder(const std::string& path) {
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
    return OwnFolder(path);
}

enum class Attempt { Acquired, Held, Unusable };

// Locks the file at path; on success its descriptor joins `held`. The same file reached by
// another place (one folder under two names) counts as already taken.
Attempt TryLock(const std::string& path, std::vector<std::pair<int, ino_t>>& held) {
    int fd = -1;
    do {
        fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0600);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return Attempt::Unusable;

    struct stat info {};
    // The checks use the open descriptor, not the path, so they hold for the very file that is
    // locked.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != geteuid()) {
        ::close(fd);
        return Attempt::Unusable;
    }
    for (const auto& [other, inode] : held) {
        struct stat taken {};
        // flock treats a second open of a file as another holder, so without this the process's
        // own lock would read as Held. Inode numbers repeat between file systems, hence the device
        // is compared too.
        if (inode == info.st_ino && fstat(other, &taken) == 0 && taken.st_dev == info.st_dev) {
            ::close(fd);
            return Attempt::Acquired;
        }
    }
    int rc = 0;
    do {
        rc = flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        // Read before the close, which may change errno.
        const bool busy = errno == EWOULDBLOCK;
        ::close(fd);
        return busy ? Attempt::Held : Attempt::Unusable;
    }
    held.emplace_back(fd, info.st_ino);
    return Attempt::Acquired;
}

}  // namespace

// Keeps the host and the display number and drops the screen: ":0.0" and "unix:0" give "0",
// "localhost:10.0" gives "localhost_10". Without a colon, or a digit right after the last one, the
// key is empty.
std::string DisplaySessionKey(const std::string& display) {
    const auto colon = display.rfind(':');
    if (colon == std::string::npos) return "";
    std::string host = display.substr(0, colon);
    if (host == "unix") host.clear();
    std::string number;
    for (std::size_t i = colon + 1; i < display.size() && display[i] >= '0' && display[i] <= '9';
         ++i)
        number += display[i];
    if (number.empty()) return "";
    std::string key;
    for (char c : host) key += SafeChar(c) ? c : '_';
    return key.empty() ? number : key + "_" + number;
}

LockPlaces DefaultLockPlaces() {
    const std::string uid = std::to_string(geteuid());
    const std::string home = AccountHome();
    return {"/run/user/" + uid, home.empty() ? "" : home + "/.cache/dorvane",
            "/tmp/dorvane-" + uid};
}

std::string InstanceLockFileName(const std::string& name, const std::string& display) {
    const std::string session = DisplaySessionKey(display);
    return name + (session.empty() ? "" : "-" + session) + ".lock";
}

InstanceMarker AcquireInstanceLock(const std::string& name, const std::string& display,
                                   const LockPlaces& places) {
    if (name.empty() || name.find('/') != std::string::npos) return InstanceMarker::Failed;
    const std::string file = InstanceLockFileName(name, display);
    std::vector<std::pair<int, ino_t>> held;  // the descriptors stay open: they are the marker
    const auto giveBack = [&held] {
        for (const auto& [fd, inode] : held) ::close(fd);
        held.clear();
    };
    // The flag says whether the folder may be made; the runtime folder is used only when it is
    // already there.
    const std::pair<const std::string*, bool> folders[] = {
        {&places.runtime, false}, {&places.cache, true}, {&places.shared, true}};
    for (const auto& [folder, make] : folders) {
        if (folder->empty() || (*folder)[0] != '/') continue;
        if (make) {
            // The cache folder's parent may be missing on a fresh account.
            ::mkdir(folder->substr(0, folder->rfind('/')).c_str(), 0700);
            if (!PrivateFolder(*folder)) continue;
        } else if (!OwnFolder(*folder)) {
            continue;
        }
        // An Unusable place is passed over. The loop goes on after a success, so that an instance
        // able to use just one of these places still meets the lock.
        if (TryLock(*folder + "/" + file, held) == Attempt::Held) {
            giveBack();
            return InstanceMarker::AlreadyExists;
        }
    }
    return held.empty() ? InstanceMarker::Failed : InstanceMarker::Acquired;
}

InstanceMarker AcquireInstanceLock(const std::string& name) {
    const char* display = std::getenv("DISPLAY");
    return AcquireInstanceLock(name, display != nullptr ? display : "", DefaultLockPlaces());
}

}  // namespace dorvane
