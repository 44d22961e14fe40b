// Starting with the session: the value "Dorvane" under HKEY_CURRENT_USER
// "Software\Microsoft\Windows\CurrentVersion\Run".
//
// Implements:
//  - write(): a REG_SZ holding the executable's full path in double quotes, so that a path
//    with blanks ("C:\Program Files\...") can never be read as another program and its
//    arguments; written with the wide registry calls, so any path Windows holds is kept;
//  - the Run key opened with KEY_ALL_ACCESS and never created (every profile has it): a
//    Run key that is missing or refuses that access fails the write;
//  - remove(): a value that is not there, or a Run key that is not there, is no error;
//  - exists(), and the command as stored (storedCommand()).
// Does not implement:
//  - arguments on the command line (the clock takes none), the machine-wide Run key.
#pragma once

#include <string>

#include "ports/startup_entry.h"

namespace dorvane {

class RunKeyEntry final : public StartupEntry {
  public:
    // "Software\Microsoft\Windows\CurrentVersion\Run", value "Dorvane".
    RunKeyEntry();
    // Another key and value name under HKEY_CURRENT_USER (for tests).
    RunKeyEntry(std::string subkey, std::string valueName);

    // The command the Run key holds for this executable: the path in double quotes.
    static std::string CommandFor(const std::string& executablePath);

    bool write(const std::string& executablePath) override;
    bool remove() override;
    bool exists() override;
    // The text of the value, UTF-8; empty when there is none.
    std::string storedCommand();

  private:
    std::string subkey_;
    std::string valueName_;
};

}  // namespace dorvane
