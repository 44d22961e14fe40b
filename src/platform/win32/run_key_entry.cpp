/*
 * Writes, removes and reads one registry value that holds a quoted command. No handle is kept
 * between calls: each method turns the UTF-8 names into wide text, opens the key, does its work
 * and closes it again. Writing and removing ask for full access through OpenKey, while exists and
 * storedCommand only need to read. A name that cannot be converted makes the call return false or
 * an empty text.
 */
#include "platform/win32/run_key_entry.h"

#include <windows.h>

#include <optional>
#include <utility>

#include "platform/win32/text_encoding.h"

namespace dorvane {

namespace {

constexpr const char* kRunSubkey = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr const char* kValueName = "Dorvane";

// The existing key, opened for everything; null when that fails.
HKEY OpenKey(const std::string& subkey) {
    const std::optional<std::wstring> path = Utf8ToWide(subkey);
    if (!path) return nullptr;
    HKEY key = nullptr;
    return RegOpenKeyExW(HKEY_CURRENT_USER, path->c_str(), 0, KEY_ALL_ACCESS, &key) == ERROR_SUCCESS
               ? key
               : nullptr;
}

}  // namespace

RunKeyEntry::RunKeyEntry() : RunKeyEntry(kRunSubkey, kValueName) {}

RunKeyEntry::RunKeyEntry(std::string subkey, std::string valueName)
    : subkey_(std::move(subkey)), valueName_(std::move(valueName)) {}

// Only adds the quotes and escapes nothing, so write turns away a path with a quote before calling
// this.
std::string RunKeyEntry::CommandFor(const std::string& executablePath) {
    return '"' + executablePath + '"';
}

bool RunKeyEntry::write(const std::string& executablePath) {
    // A path holding a quote (no Windows path does) could end the quoting early.
    if (executablePath.empty() || executablePath.find('"') != std::string::npos) return false;
    const std::optional<std::wstring> name = Utf8ToWide(valueName_);
    const std::optional<std::wstring> command = Utf8ToWide(CommandFor(executablePath));
    // A zero inside the text would end the command early for whoever reads the value.
    if (!name || !command || command->find(L'\0') != std::wstring::npos) return false;
    HKEY key = OpenKey(subkey_);
    if (key == nullptr) return false;
    // The registry counts bytes and the terminating zero belongs to the data: 10 characters take
    // (10 + 1) * 2 = 22 bytes.
    const DWORD bytes = static_cast<DWORD>((command->size() + 1) * sizeof(wchar_t));
    const LONG status = RegSetValueExW(key, name->c_str(), 0, REG_SZ,
                                       reinterpret_cast<const BYTE*>(command->c_str()), bytes);
    const bool closed = RegCloseKey(key) == ERROR_SUCCESS;
    return status == ERROR_SUCCESS && closed;
}

bool RunKeyEntry::remove() {
    const std::optional<std::wstring> name = Utf8ToWide(valueName_);
    if (!name) return false;
    HKEY key = OpenKey(subkey_);
    if (key == nullptr) {
        // No Run key holds no value: nothing to remove. Any other refusal is a failure.
        HKEY readable = nullptr;
        // OpenKey does not tell why it failed, so the key is opened again for reading to learn the
        // reason. A key that opens now exists but refused full access, so its value may still be
        // there and the result is false; only a missing key counts as success.
        const std::optional<std::wstring> path = Utf8ToWide(subkey_);
        const LONG status =
            path ? RegOpenKeyExW(HKEY_CURRENT_USER, path->c_str(), 0, KEY_READ, &readable)
                 : ERROR_INVALID_PARAMETER;
        if (status == ERROR_SUCCESS) RegCloseKey(readable);
        return status == ERROR_FILE_NOT_FOUND;
    }
    const LONG status = RegDeleteValueW(key, name->c_str());
    RegCloseKey(key);
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}

bool RunKeyEntry::exists() {
    const std::optional<std::wstring> path = Utf8ToWide(subkey_);
    const std::optional<std::wstring> name = Utf8ToWide(valueName_);
    if (!path || !name) return false;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, path->c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    // Asks for neither type nor data, so a value of any type counts as found, whereas
    // storedCommand accepts only a REG_SZ.
    const bool found =
        RegQueryValueExW(key, name->c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
    RegCloseKey(key);
    return found;
}

std::string RunKeyEntry::storedCommand() {
    const std::optional<std::wstring> path = Utf8ToWide(subkey_);
    const std::optional<std::wstring> name = Utf8ToWide(valueName_);
    if (!path || !name) return {};
    DWORD bytes = 0;
    // The first call only asks for the size; the second fetches the text.
    if (RegGetValueW(HKEY_CURRENT_USER, path->c_str(), name->c_str(), RRF_RT_REG_SZ, nullptr,
                     nullptr, &bytes) != ERROR_SUCCESS ||
        bytes == 0)
        return {};
    // One character more than reported, so that a zero always follows the text and the find below
    // succeeds: 22 bytes give 12 characters. A value that has outgrown this buffer by the second
    // call reads as empty.
    std::wstring text(bytes / sizeof(wchar_t) + 1, L'\0');
    bytes = static_cast<DWORD>(text.size() * sizeof(wchar_t));
    if (RegGetValueW(HKEY_CURRENT_USER, path->c_str(), name->c_str(), RRF_RT_REG_SZ, nullptr,
                     text.data(), &bytes) != ERROR_SUCCESS)
        return {};
    text.resize(text.find(L'\0'));
    return WideToUtf8(text);
}

}  // namespace dorvane
