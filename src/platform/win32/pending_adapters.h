// TEMPORARY stand-ins for the Windows adapters that are written separately
// (the registry settings key, the Run key entry, the process, the MCI device,
// the shell), so that dorvane.exe can be built and tried meanwhile. They carry
// the real adapters' class names and constructors: at the merge this file goes
// away and main.cpp includes registry_settings_key.h, run_key_entry.h,
// win32_process.h, mci_media_device.h and shell_open.h instead. Nothing else
// includes it.
//
// Implements: the settings key "Software\Meltrin\Dorvane" under
// HKEY_CURRENT_USER through the wide registry calls (REG_SZ and REG_EXPAND_SZ
// read, REG_SZ written); the Run key value "Dorvane" with the quoted path; the
// process (its path, its folder as the data folder, SetProcessWorkingSetSize,
// CreateMutexA, PostQuitMessage, OutputDebugString); ShellExecuteW "open".
// Not: any sound: the media device refuses every file with a plain text (the
// clock then beeps its alarm); the registry's ANSI code page.
#pragma once

#include <shellapi.h>
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/win32/wide_text.h"
#include "ports/media_device.h"
#include "ports/process.h"
#include "ports/settings_key.h"
#include "ports/shell.h"
#include "ports/startup_entry.h"

namespace dorvane {
namespace pending {

inline std::wstring ModulePath() {
    std::wstring path(32768, L'\0');
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    path.resize(n);
    return path;
}

class RegistrySettingsKey final : public SettingsKey {
  public:
    bool open() override {
        close();
        return RegOpenKeyExW(HKEY_CURRENT_USER, kPath, 0, KEY_READ | KEY_WRITE, &key_) ==
               ERROR_SUCCESS;
    }
    bool create() override {
        HKEY k = nullptr;
        if (RegCreateKeyExW(HKEY_CURRENT_USER, kPath, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr,
                            &k, nullptr) != ERROR_SUCCESS)
            return false;
        RegCloseKey(k);
        return true;
    }
    StoredValue query(const std::string& name) override {
        StoredValue v;
        if (!key_) return {StoredValue::Status::ReadError, {}};
        const std::wstring n = Widen(name);
        DWORD type = 0, size = 0;
        LONG r = RegQueryValueExW(key_, n.c_str(), nullptr, &type, nullptr, &size);
        if (r == ERROR_FILE_NOT_FOUND) return v;
        if (r != ERROR_SUCCESS) return {StoredValue::Status::ReadError, {}};
        if (type != REG_SZ && type != REG_EXPAND_SZ) return {StoredValue::Status::OtherType, {}};
        std::wstring data(size / sizeof(wchar_t) + 1, L'\0');
        size = static_cast<DWORD>(data.size() * sizeof(wchar_t));
        r = RegQueryValueExW(key_, n.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()),
                             &size);
        if (r != ERROR_SUCCESS) return {StoredValue::Status::ReadError, {}};
        data.resize(wcsnlen(data.c_str(), size / sizeof(wchar_t)));
        v.status = type == REG_SZ ? StoredValue::Status::Text : StoredValue::Status::ExpandText;
        v.data = Narrow(data);
        return v;
    }
    bool write(const std::string& name, const std::string& text) override {
        if (!key_) return false;
        const std::wstring data = Widen(text);
        return RegSetValueExW(key_, Widen(name).c_str(), 0, REG_SZ,
                              reinterpret_cast<const BYTE*>(data.c_str()),
                              static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t))) ==
               ERROR_SUCCESS;
    }
    bool writeAll(const std::vector<std::pair<std::string, std::string>>& values) override {
        bool ok = true;
        for (const auto& [name, text] : values) ok = write(name, text) && ok;
        return ok;
    }
    bool remove(const std::string& name) override {
        return key_ && RegDeleteValueW(key_, Widen(name).c_str()) == ERROR_SUCCESS;
    }
    void close() override {
        if (key_) RegCloseKey(key_);
        key_ = nullptr;
    }
    ~RegistrySettingsKey() override { close(); }

  private:
    static constexpr const wchar_t* kPath = L"Software\\Meltrin\\Dorvane";
    HKEY key_ = nullptr;
};

class RunKeyEntry final : public StartupEntry {
  public:
    bool write(const std::string& executablePath) override {
        HKEY k = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, kRun, 0, KEY_ALL_ACCESS, &k) != ERROR_SUCCESS)
            return false;
        const std::wstring data = L"\"" + Widen(executablePath) + L"\"";
        const bool ok =
            RegSetValueExW(k, L"Dorvane", 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                           static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t))) ==
            ERROR_SUCCESS;
        RegCloseKey(k);
        return ok;
    }
    bool remove() override {
        HKEY k = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, kRun, 0, KEY_ALL_ACCESS, &k) != ERROR_SUCCESS)
            return true;
        const LONG r = RegDeleteValueW(k, L"Dorvane");
        RegCloseKey(k);
        return r == ERROR_SUCCESS || r == ERROR_FILE_NOT_FOUND;
    }
    bool exists() override {
        return RegGetValueW(HKEY_CURRENT_USER, kRun, L"Dorvane", RRF_RT_REG_SZ, nullptr, nullptr,
                            nullptr) == ERROR_SUCCESS;
    }

  private:
    static constexpr const wchar_t* kRun = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
};

class Win32Process final : public Process {
  public:
    explicit Win32Process(std::function<void()> onTerminate = {})
        : onTerminate_(std::move(onTerminate)) {}
    std::string executablePath() override { return Narrow(ModulePath()); }
    std::string dataFolder() override {
        const std::string exe = executablePath();
        return exe.substr(0, exe.find_last_of("\\/") + 1);
    }
    void trimWorkingSet() override {
        SetProcessWorkingSetSize(GetCurrentProcess(), static_cast<SIZE_T>(-1),
                                 static_cast<SIZE_T>(-1));
    }
    InstanceMarker acquireInstanceMarker(const std::string& name) override {
        SetLastError(ERROR_SUCCESS);
        CreateMutexA(nullptr, FALSE, name.c_str());
        return GetLastError() == ERROR_ALREADY_EXISTS ? InstanceMarker::AlreadyExists
                                                      : InstanceMarker::Acquired;
    }
    void terminate() override {
        if (onTerminate_) {
            onTerminate_();
        } else {
            PostQuitMessage(0);
        }
    }
    void logError(const std::string& line) override {
        OutputDebugStringW(Widen("dorvane: " + line + "\n").c_str());
    }

  private:
    std::function<void()> onTerminate_;
};

class MciMediaDevice final : public MediaDevice {
  public:
    std::string open(const std::string&) override { return "No sound device in this build."; }
    void close() override {}
    bool isOpen() const override { return false; }
    void play(bool) override {}
    void stop() override {}
    void rewind() override {}
    bool isPlaying() override { return false; }
    std::int32_t position() override { return 0; }
    std::int32_t length() override { return 0; }
    void setLoop(bool) override {}
    void setNotifyHandler(std::function<void(NotifyReason)>) override {}
};

class ShellOpen final : public Shell {
  public:
    explicit ShellOpen(HWND owner = nullptr) : owner_(owner) {}
    void openUrl(const std::string& url) override {
        ShellExecuteW(owner_, L"open", Widen(url).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    }

  private:
    HWND owner_;
};

}  // namespace pending

// The real adapters' names.
using pending::MciMediaDevice;
using pending::RegistrySettingsKey;
using pending::RunKeyEntry;
using pending::ShellOpen;
using pending::Win32Process;

}  // namespace dorvane
