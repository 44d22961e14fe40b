#include "platform/win32/registry_settings_key.h"

#include <optional>

#include "platform/win32/short_path.h"
#include "platform/win32/text_encoding.h"

namespace dorvane {

namespace {

constexpr const char* kSettingsSubkey = "Software\\Meltrin\\Dorvane";
// A value larger than this is no setting of the clock.
constexpr DWORD kMaxValueBytes = 1 << 20;

// A name as the registry stores it: its code page 1252 bytes, none holding a zero byte.
std::optional<std::string> StoredName(const std::string& name) {
    std::optional<std::string> bytes = Utf8ToCodePage1252(name);
    if (!bytes || bytes->find('\0') != std::string::npos) return std::nullopt;
    return bytes;
}

// The short form of an existing file's or folder's path, in code page 1252; nothing where
// there is none or it still has a letter that code page lacks.
std::optional<std::string> ShortPathIn1252(const std::string& path) {
    const std::optional<std::wstring> wide = Utf8ToWide(path);
    const std::optional<std::wstring> shortPath = wide ? ShortPathOf(*wide) : std::nullopt;
    if (!shortPath) return std::nullopt;
    return Utf8ToCodePage1252(WideToUtf8(*shortPath));
}

// A text as the registry stores it: up to a zero byte, in code page 1252. The path of an
// existing file with a letter that code page lacks ("C:\Users\Łukasz\...\alarm.mp3") is
// stored as its short form, which still names that file.
std::optional<std::string> StoredText(const std::string& text) {
    const std::string cut = text.substr(0, text.find('\0'));
    if (std::optional<std::string> bytes = Utf8ToCodePage1252(cut)) return bytes;
    return ShortPathIn1252(cut);
}

bool SetText(HKEY key, const std::string& name, const std::string& bytes) {
    const std::string data = bytes + '\0';
    return RegSetValueExA(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(data.data()),
                          static_cast<DWORD>(data.size())) == ERROR_SUCCESS;
}

// A value as it was before a batch: its type and bytes (whatever their size), or nothing.
struct Previous {
    std::string name;
    bool existed = false;
    DWORD type = REG_NONE;
    std::string data;
};

// False when the value is there but could not be read: it could not be put back.
bool Remember(HKEY key, const std::string& name, Previous& previous) {
    previous = Previous{};
    previous.name = name;
    DWORD size = 0;
    LONG status = RegQueryValueExA(key, name.c_str(), nullptr, &previous.type, nullptr, &size);
    if (status == ERROR_FILE_NOT_FOUND) return true;
    // The value may grow between two calls: ask again with the size it has then.
    for (int attempt = 0; attempt < 4 && (status == ERROR_SUCCESS || status == ERROR_MORE_DATA);
         ++attempt) {
        previous.data.assign(size, '\0');
        DWORD got = size;
        status = RegQueryValueExA(key, name.c_str(), nullptr, &previous.type,
                                  reinterpret_cast<BYTE*>(previous.data.data()), &got);
        if (status == ERROR_SUCCESS) {
            previous.data.resize(got);
            previous.existed = true;
            return true;
        }
        size = got > size ? got : size * 2;
    }
    return status == ERROR_FILE_NOT_FOUND;
}

void Restore(HKEY key, const Previous& previous) {
    if (!previous.existed) {
        RegDeleteValueA(key, previous.name.c_str());
        return;
    }
    RegSetValueExA(key, previous.name.c_str(), 0, previous.type,
                   reinterpret_cast<const BYTE*>(previous.data.data()),
                   static_cast<DWORD>(previous.data.size()));
}

}  // namespace

RegistrySettingsKey::RegistrySettingsKey() : RegistrySettingsKey(kSettingsSubkey) {}

RegistrySettingsKey::RegistrySettingsKey(std::string subkey) : subkey_(std::move(subkey)) {}

RegistrySettingsKey::~RegistrySettingsKey() {
    close();
}

bool RegistrySettingsKey::open() {
    close();
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, subkey_.c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
        return false;
    key_ = key;
    return true;
}

bool RegistrySettingsKey::create() {
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, subkey_.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return open();
}

StoredValue RegistrySettingsKey::query(const std::string& name) {
    using Status = StoredValue::Status;
    StoredValue result;
    const std::optional<std::string> stored = StoredName(name);
    if (key_ == nullptr || !stored) return result;  // Missing
    DWORD type = 0;
    DWORD size = 0;
    LONG status = RegQueryValueExA(key_, stored->c_str(), nullptr, &type, nullptr, &size);
    if (status == ERROR_FILE_NOT_FOUND) return result;
    if (status != ERROR_SUCCESS && status != ERROR_MORE_DATA) {
        result.status = Status::ReadError;
        return result;
    }
    if (size == 0) {
        result.status = Status::Text;
        return result;
    }
    if (type != REG_SZ && type != REG_EXPAND_SZ) {
        result.status = Status::OtherType;
        return result;
    }
    // The value may grow between the two calls: ask again with the size it has then.
    std::string data;
    for (int attempt = 0; attempt < 4; ++attempt) {
        if (size > kMaxValueBytes) break;
        data.assign(size, '\0');
        DWORD got = size;
        status = RegQueryValueExA(key_, stored->c_str(), nullptr, &type,
                                  reinterpret_cast<BYTE*>(data.data()), &got);
        if (status == ERROR_MORE_DATA) {
            size = got > size ? got : size * 2;
            continue;
        }
        if (status == ERROR_FILE_NOT_FOUND) return result;
        if (status != ERROR_SUCCESS) break;
        if (type != REG_SZ && type != REG_EXPAND_SZ) {
            result.status = got == 0 ? Status::Text : Status::OtherType;
            return result;
        }
        data.resize(got);
        result.status = type == REG_EXPAND_SZ ? Status::ExpandText : Status::Text;
        result.data = CodePage1252ToUtf8(data.substr(0, data.find('\0')));
        return result;
    }
    result.status = Status::ReadError;
    return result;
}

bool RegistrySettingsKey::write(const std::string& name, const std::string& text) {
    const std::optional<std::string> storedName = StoredName(name);
    const std::optional<std::string> storedText = StoredText(text);
    return key_ != nullptr && storedName && storedText && SetText(key_, *storedName, *storedText);
}

bool RegistrySettingsKey::writeAll(const std::vector<std::pair<std::string, std::string>>& values) {
    if (key_ == nullptr) return false;
    std::vector<std::pair<std::string, std::string>> stored;
    for (const auto& [name, text] : values) {
        std::optional<std::string> storedName = StoredName(name);
        std::optional<std::string> storedText = StoredText(text);
        if (!storedName || !storedText) return false;
        stored.emplace_back(std::move(*storedName), std::move(*storedText));
    }
    // The registry has no transaction over several values: what was there before is kept,
    // and put back when one of them cannot be stored.
    std::vector<Previous> previous;
    for (const auto& [name, bytes] : stored) {
        previous.emplace_back();
        if (!Remember(key_, name, previous.back())) {
            previous.pop_back();  // left as it is: a value that cannot be put back is not set
            for (auto it = previous.rbegin(); it != previous.rend(); ++it) Restore(key_, *it);
            return false;
        }
        if (!SetText(key_, name, bytes)) {
            for (auto it = previous.rbegin(); it != previous.rend(); ++it) Restore(key_, *it);
            return false;
        }
    }
    return true;
}

bool RegistrySettingsKey::remove(const std::string& name) {
    const std::optional<std::string> stored = StoredName(name);
    if (key_ == nullptr || !stored) return false;
    const LONG status = RegDeleteValueA(key_, stored->c_str());
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}

void RegistrySettingsKey::close() {
    if (key_ != nullptr) RegCloseKey(key_);
    key_ = nullptr;
}

}  // namespace dorvane
