#include "platform/linux/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/linux/xdg_paths.h"

namespace dorvane {

namespace {

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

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

Attempt TryLock(const std::string& path) {
    int fd = -1;
    do {
        fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0600);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return Attempt::Unusable;

    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != geteuid()) {
        ::close(fd);
        return Attempt::Unusable;
    }
    int rc = 0;
    do {
        rc = flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const bool held = errno == EWOULDBLOCK;
        ::close(fd);
        return held ? Attempt::Held : Attempt::Unusable;
    }
    // The descriptor stays open on purpose until the process ends: it is the marker.
    return Attempt::Acquired;
}

}  // namespace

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

std::vector<std::string> InstanceLockPaths(const std::string& name) {
    const std::string session = DisplaySessionKey(Env("DISPLAY"));
    const std::string file = name + (session.empty() ? "" : "-" + session) + ".lock";
    std::vector<std::string> paths;
    const std::string runtime = Env("XDG_RUNTIME_DIR");
    if (!runtime.empty() && runtime[0] == '/') paths.push_back(runtime + "/" + file);
    paths.push_back(XdgCacheHome() + "/dorvane/" + file);
    std::string tmp = Env("TMPDIR");
    if (tmp.empty() || tmp[0] != '/') tmp = "/tmp";
    paths.push_back(tmp + "/dorvane-" + std::to_string(geteuid()) + "/" + file);
    return paths;
}

InstanceMarker AcquireInstanceLock(const std::string& name) {
    if (name.empty() || name.find('/') != std::string::npos) return InstanceMarker::Failed;
    const std::vector<std::string> paths = InstanceLockPaths(name);
    const std::string runtime = Env("XDG_RUNTIME_DIR");
    const bool hasRuntime = !runtime.empty() && runtime[0] == '/';
    // The marker is taken in the runtime folder and in the cache folder both, wherever it
    // can be: a runtime folder that appears or vanishes between two starts (Qt makes a
    // missing one) then still leads them to one common lock. The temporary folder serves
    // only when neither can.
    bool taken = false;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const bool last = i + 1 == paths.size();
        if (last && taken) break;
        const std::string& path = paths[i];
        const std::string folder = path.substr(0, path.rfind('/'));
        if (hasRuntime && i == 0) {
            // The session's own folder: used as it is, never made by us.
            if (!OwnFolder(folder)) continue;
        } else {
            // The cache folder itself may be missing on a fresh account.
            ::mkdir(folder.substr(0, folder.rfind('/')).c_str(), 0700);
            if (!PrivateFolder(folder)) continue;
        }
        switch (TryLock(path)) {
            case Attempt::Acquired:
                taken = true;
                break;
            case Attempt::Held:
                return InstanceMarker::AlreadyExists;
            case Attempt::Unusable:
                break;
        }
    }
    return taken ? InstanceMarker::Acquired : InstanceMarker::Failed;
}

}  // namespace dorvane
