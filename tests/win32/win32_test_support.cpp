/*
 * Gives the Windows tests scratch folders and registry paths, a message pump, file and
 * child-process helpers. Paths travel as UTF-8 and become wide text just before the file system or
 * CreateProcessW takes them. Folder and key names draw on one process-wide counter, and their
 * destructors remove what was left behind without reporting failure.
 */
#include "win32/win32_test_support.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "platform/win32/text_encoding.h"

namespace dorvane::win32test {

namespace {

std::filesystem::path PathOf(const std::string& utf8) {
    return std::filesystem::path(Utf8ToWide(utf8).value_or(L""));
}

// Shared by folders and keys, and raised before use: in process 4321 a first folder ends in
// "4321-1" and a key made next in "4321-2". It is a plain int, so make both from one thread.
int counter = 0;

}  // namespace

TempFolder::TempFolder() {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        (L"dorvane-test-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
         std::to_wstring(++counter));
    std::filesystem::create_directories(folder);
    path_ = WideToUtf8(folder.wstring());
}

TempFolder::~TempFolder() {
    // With an error code remove_all does not throw on a file still held open, which in a
    // destructor would end the test program.
    std::error_code ignored;
    std::filesystem::remove_all(PathOf(path_), ignored);
}

std::string TempFolder::file(const std::string& name) const {
    const std::string full = path_ + "\\" + name;
    std::error_code ignored;
    std::filesystem::create_directories(PathOf(full).parent_path(), ignored);
    return full;
}

bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        // Asked only after the queue is drained, so even a limit of 0 serves the waiting messages
        // and tests once.
        if (done()) return true;
        const auto left = end - std::chrono::steady_clock::now();
        if (left <= std::chrono::milliseconds(0)) return false;
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(left).count();
        // Sleeps at most 20 ms at a time, since `done` may come true without a message to wake the
        // thread.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(wait < 20 ? wait : 20),
                                  QS_ALLINPUT);
    }
}

void PumpFor(std::chrono::milliseconds time) {
    PumpUntil([] { return false; }, time);
}

// Only builds the path; the test creates the key itself.
ScratchKey::ScratchKey(const std::string& purpose)
    : path_("Software\\Meltrin\\Dorvane tests\\" + purpose + " " +
            std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++counter)) {}

ScratchKey::~ScratchKey() {
    RegDeleteTreeA(HKEY_CURRENT_USER, path_.c_str());
    RegDeleteKeyA(HKEY_CURRENT_USER, path_.c_str());
}

bool UnderWine() {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

bool WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(PathOf(path), std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(PathOf(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int RunAndWait(const std::string& commandLine) {
    std::optional<std::wstring> command = Utf8ToWide(commandLine);
    if (!command) return -1;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // CreateProcessW may write into the command line, hence the mutable buffer. The null
    // environment hands the child this process's variables, through which MarkerOfAnotherProcess
    // passes its marker name.
    if (!CreateProcessW(nullptr, command->data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW,
                        nullptr, nullptr, &startup, &process))
        return -1;
    WaitForSingleObject(process.hProcess, 30000);
    // A child still running after the 30 seconds yields 259 (STILL_ACTIVE).
    DWORD code = static_cast<DWORD>(-1);
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(code);
}

std::string WindowsPathOf(const std::string& path) {
    // "/data/a.wav" becomes "Z:\data\a.wav"; a path not starting with "/" is returned as is.
    if (path.empty() || path.front() != '/') return path;
    std::string windows = "Z:" + path;
    for (char& c : windows) {
        if (c == '/') c = '\\';
    }
    return windows;
}

}  // namespace dorvane::win32test
