// Helpers of the Windows adapter tests: a private folder, the message pump the notices need,
// registry keys made and removed, whether the tests run under Wine.
#pragma once

#include <windows.h>

#include <chrono>
#include <functional>
#include <string>

namespace dorvane::win32test {

// A fresh folder under %TEMP% (its full path, UTF-8, ending without '\'), removed at the end.
class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    // The full path of a name under the folder; its parent folders are made.
    std::string file(const std::string& name) const;

  private:
    std::string path_;
};

// Serves the thread's window messages until `done` holds or the time is up; true when done.
bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit);
// Serves the thread's window messages for this long.
void PumpFor(std::chrono::milliseconds time);

// A key path under HKEY_CURRENT_USER that no other test or run uses; removed with its values
// and subkeys at the end.
class ScratchKey {
  public:
    explicit ScratchKey(const std::string& purpose);
    ~ScratchKey();
    ScratchKey(const ScratchKey&) = delete;
    ScratchKey& operator=(const ScratchKey&) = delete;

    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

// True when the tests run under Wine rather than Windows.
bool UnderWine();
// Writes bytes to a file (UTF-8 path); false when that fails.
bool WriteBytes(const std::string& path, const std::string& bytes);
// The whole file (UTF-8 path); empty when it cannot be read.
std::string ReadBytes(const std::string& path);
// Runs a command line (UTF-8) and waits for it; its exit code, or -1 when it did not start.
int RunAndWait(const std::string& commandLine);
// A Linux path of the build's data made into the Windows path Wine gives it (Z:\...).
std::string WindowsPathOf(const std::string& path);

}  // namespace dorvane::win32test
