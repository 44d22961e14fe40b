// Port: the running process: where it lives, where its pictures and sounds live, its
// memory, its single-instance marker.
#pragma once

#include <string>

namespace dorvane {

enum class InstanceMarker { Acquired, AlreadyExists, Failed };

class Process {
  public:
    virtual ~Process() = default;
    Process() = default;
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    // Full path of the running executable.
    virtual std::string executablePath() = 0;
    // Folder of the program's own pictures and sounds, ending in a separator.
    virtual std::string dataFolder() = 0;
    // Gives unused memory back to the system; failures are ignored.
    virtual void trimWorkingSet() = 0;
    // Takes the per-session marker of presence with this name, held until the process ends.
    virtual InstanceMarker acquireInstanceMarker(const std::string& name) = 0;
    // Asks the event loop to end; returns at once.
    virtual void terminate() = 0;
    // Writes one line to the program's error output (what went wrong where no box may show).
    virtual void logError(const std::string& line) = 0;
};

}  // namespace dorvane
