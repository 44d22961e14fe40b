/*
 * Answers questions about the running process and passes its requests on to the system, the
 * instance lock and the quit callback. The executable's path is read afresh from /proc at each
 * call, and the data folder is derived from that same path.
 */
#include "platform/linux/linux_process.h"

#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/linux/data_folder.h"
#include "platform/linux/instance_lock.h"

namespace dorvane {

std::string OwnExecutablePath() {
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t size = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (size < 0) return {};
        // readlink cuts a long path without an error, so a completely filled buffer may hold only
        // part of it: a path of 256 bytes or more is read again with 512.
        if (static_cast<size_t>(size) < buffer.size()) {
            std::string path(buffer.data(), static_cast<size_t>(size));
            constexpr std::string_view kDeleted = " (deleted)";
            struct stat info {};
            // The mark is cut only when no file bears the full name, so a program really called
            // "clock (deleted)" keeps its name.
            if (path.ends_with(kDeleted) && stat(path.c_str(), &info) != 0) {
                path.resize(path.size() - kDeleted.size());
            }
            return path;
        }
        buffer.resize(buffer.size() * 2);
    }
}

LinuxProcess::LinuxProcess(std::function<void()> onTerminate)
    : onTerminate_(std::move(onTerminate)) {}

std::string LinuxProcess::executablePath() {
    return OwnExecutablePath();
}

std::string LinuxProcess::dataFolder() {
    return DataFolderFor(OwnExecutablePath());
}

void LinuxProcess::trimWorkingSet() {
    malloc_trim(0);
}

InstanceMarker LinuxProcess::acquireInstanceMarker(const std::string& name) {
    return AcquireInstanceLock(name);
}

void LinuxProcess::terminate() {
    if (onTerminate_) onTerminate_();
}

}  // namespace dorvane

namespace dorvane {

void LinuxProcess::logError(const std::string& line) {
    std::fprintf(stderr, "dorvane: %s\n", line.c_str());
    std::fflush(stderr);
}

}  // namespace dorvane
