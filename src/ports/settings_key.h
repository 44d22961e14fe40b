// Port: the settings key, a store of named texts under one key. The Linux
// adapter is a keyfile, the Windows one the registry key.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace dorvane {

struct StoredValue {
    enum class Status { Missing, Text, ExpandText, OtherType, ReadError };
    Status status = Status::Missing;
    std::string data;  // the stored bytes, for Text and ExpandText
};

class SettingsKey {
  public:
    virtual ~SettingsKey() = default;
    SettingsKey() = default;
    SettingsKey(const SettingsKey&) = delete;
    SettingsKey& operator=(const SettingsKey&) = delete;

    // Opens the existing key for reading (and writing where allowed); false when it does not exist.
    virtual bool open() = 0;
    // Creates the key, empty, when it does not exist yet; false when that fails.
    virtual bool create() = 0;
    // Reads one value of the open key, with its type.
    virtual StoredValue query(const std::string& name) = 0;
    // Stores one text value in the open key; false when it could not be stored.
    virtual bool write(const std::string& name, const std::string& text) = 0;
    // Stores several text values in the open key at once: all of them, or none (false).
    virtual bool writeAll(const std::vector<std::pair<std::string, std::string>>& values) = 0;
    // Deletes one value of the open key; false when it could not be deleted.
    virtual bool remove(const std::string& name) = 0;
    // Closes the key if one is open.
    virtual void close() = 0;
    // The lines of the open key's store that could not be read, numbered from 1: they are
    // kept in the store, unused. A store that is not made of lines (the registry) has none.
    virtual std::vector<int> unreadableLines() const { return {}; }
};

}  // namespace dorvane
