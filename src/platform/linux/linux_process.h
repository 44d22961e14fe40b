// The running process on Linux.
//
// Implements:
//  - executablePath(): the target of /proc/self/exe (without the " (deleted)" mark when the
//    file was replaced by an update and a file of that name is there again);
//  - dataFolder(): DataFolderFor() of that path (data_folder.h);
//  - trimWorkingSet(): malloc_trim(0), giving freed heap pages back to the system;
//  - acquireInstanceMarker(): the flock marker of instance_lock.h;
//  - terminate(): hands over to the event loop's quit, given at construction;
//  - logError(): "dorvane: <line>" on standard error.
// Does not implement:
//  - trimming pages other than the malloc heap (code, mapped files stay as the kernel keeps
//    them).
#pragma once

#include <functional>

#include "ports/process.h"

namespace dorvane {

// The target of /proc/self/exe, as executablePath() gives it; empty when unreadable.
std::string OwnExecutablePath();

class LinuxProcess final : public Process {
  public:
    explicit LinuxProcess(std::function<void()> onTerminate);

    std::string executablePath() override;
    std::string dataFolder() override;
    void trimWorkingSet() override;
    InstanceMarker acquireInstanceMarker(const std::string& name) override;
    void terminate() override;
    void logError(const std::string& line) override;

  private:
    std::function<void()> onTerminate_;
};

}  // namespace dorvane
