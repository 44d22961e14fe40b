// Port: the entry that starts the clock with the desktop session (the Run key
// value "Dorvane" on Windows, an XDG autostart entry on Linux).
#pragma once

#include <string>

namespace dorvane {

class StartupEntry {
  public:
    virtual ~StartupEntry() = default;
    StartupEntry() = default;
    StartupEntry(const StartupEntry&) = delete;
    StartupEntry& operator=(const StartupEntry&) = delete;

    // Writes the entry that starts the given executable; false when it could not be written.
    virtual bool write(const std::string& executablePath) = 0;
    // Removes the entry; an entry that is not there is no error. False on a real failure.
    virtual bool remove() = 0;
    // True when the entry is there (for tests and diagnostics; the clock itself never asks).
    virtual bool exists() = 0;
};

}  // namespace dorvane
