// The running process on Windows.
//
// Implements:
//  - executablePath(): GetModuleFileNameW of the program, however long, as UTF-8;
//  - dataFolder(): the program's own folder, ending in '\', where the pictures and sounds
//    ("alarm.mp3", "bip.mp3" ...) lie beside dorvane.exe;
//  - trimWorkingSet(): SetProcessWorkingSetSize(GetCurrentProcess(), -1, -1), which pages
//    out what the process does not use; failures are ignored;
//  - acquireInstanceMarker(): CreateMutexA with the name (no security attributes, not owned),
//    ERROR_ALREADY_EXISTS giving AlreadyExists; the handle is kept until the process ends;
//  - terminate(): the callback given by the desktop, else PostQuitMessage(0) on the calling
//    (user-interface) thread;
//  - logError(): "dorvane: <line>" on standard error, and to the debugger (OutputDebugStringW).
// Does not implement:
//  - a marker name with characters outside code page 1252 (Failed); a name is taken as
//    given, so it lives in the session's namespace unless it names another one.
#pragma once

#include <functional>
#include <string>

#include "ports/process.h"

namespace dorvane {

class Win32Process final : public Process {
  public:
    // terminate() calls onTerminate when given, else posts WM_QUIT to the calling thread.
    explicit Win32Process(std::function<void()> onTerminate = {});

    // The folder part of a Windows path, ending in '\'; empty for a bare name.
    static std::string FolderOf(const std::string& path);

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
