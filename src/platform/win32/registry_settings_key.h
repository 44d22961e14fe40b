// The settings key in the registry: HKEY_CURRENT_USER "Software\Meltrin\Dorvane", one
// value per setting, through the ANSI registry calls with the texts in code page 1252, so
// that "Activée" is stored with the byte 0xE9 as the clock has always stored it.
//
// Implements:
//  - open(): RegOpenKeyExA with KEY_ALL_ACCESS, never creating; a key that does not exist or
//    refuses that access is a missing key (open() false, query() Missing, writes false);
//  - create(): RegCreateKeyExA of the key when it does not exist, then open();
//  - query(): REG_SZ as Text, REG_EXPAND_SZ as ExpandText, both as stored (up to the first
//    zero byte, "%...%" never expanded) and turned from code page 1252 into UTF-8; a value of
//    no data reads as the empty Text whatever its type; any other type (a number, binary
//    data) is OtherType; a value that cannot be read is ReadError; a missing value Missing;
//  - write(): REG_SZ, the text and one zero byte (a text is stored up to a zero byte inside);
//    a refused write leaves the value as it was;
//  - writeAll(): all values or none: every name and text is checked first, and when the
//    registry refuses one value on the way, those already set are put back as they were
//    (their type and bytes, whatever their size, or deleted when they were not there); a
//    value there that cannot be read back is never set by a batch, which then fails (the
//    clock's save then writes each value on its own: settings/settings_store.cpp);
//  - remove(): RegDeleteValueA; a value that is not there is no error;
//  - each key handle is opened by open() and closed by close() (and the destructor).
//  - a text with a letter code page 1252 lacks that is the path of an existing file or
//    folder is stored as its short (8.3) form (GetShortPathNameW), when the file system
//    keeps one that the code page holds: it still names the same file;
// Does not implement:
//  - other names or texts with a character code page 1252 lacks (Cyrillic, Greek, CJK ...)
//    and texts that are not valid UTF-8: such writes fail and store nothing (what the value
//    held stays); a name of that kind reads as Missing;
//  - another ANSI code page: the ANSI calls read the bytes in the system's code page, so
//    where that is not 1252 the registry shows other letters for the accented bytes (the
//    clock reads back the same bytes all the same, as it always has);
//  - a key under another root than HKEY_CURRENT_USER.
#pragma once

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "ports/settings_key.h"

namespace dorvane {

class RegistrySettingsKey final : public SettingsKey {
  public:
    // HKEY_CURRENT_USER "Software\Meltrin\Dorvane".
    RegistrySettingsKey();
    // Another key under HKEY_CURRENT_USER (for tests): its path, ASCII.
    explicit RegistrySettingsKey(std::string subkey);
    ~RegistrySettingsKey() override;

    bool open() override;
    bool create() override;
    StoredValue query(const std::string& name) override;
    bool write(const std::string& name, const std::string& text) override;
    bool writeAll(const std::vector<std::pair<std::string, std::string>>& values) override;
    bool remove(const std::string& name) override;
    void close() override;

    const std::string& subkey() const { return subkey_; }

  private:
    std::string subkey_;
    HKEY key_ = nullptr;
};

}  // namespace dorvane
