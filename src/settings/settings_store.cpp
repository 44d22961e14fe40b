/*
 * Reads and writes the stored settings through a SettingsKey, turning exceptions from opening,
 * querying and writing into plain failures. The functions for a single value tell of a failure
 * with a beep and a box, once the key is closed; those for several values collect the failed names
 * instead. Reading goes through OpenKey and QueryText, which keep a missing value apart from an
 * unreadable one.
 */
#include "settings/settings_store.h"

#include <charconv>
#include <exception>

namespace dorvane {

namespace {

void Warn(Desktop& desktop, Dialogs& dialogs, const char* text) {
    desktop.beep(Beep::Default);
    dialogs.messageBox(kWarningCaption, text, BoxIcon::Warning);
}

// One value of the open key: its text, or false when it is there but cannot be read.
bool QueryText(SettingsKey& key, const std::string& name, std::string& text) {
    text.clear();
    try {
        const StoredValue value = key.query(name);
        switch (value.status) {
            case StoredValue::Status::Missing:
                return true;
            case StoredValue::Status::Text:
            case StoredValue::Status::ExpandText:
                // Without a zero byte find gives npos and substr takes the whole text; with one,
                // "a\0b" gives "a".
                text = value.data.substr(0, value.data.find('\0'));
                return true;
            case StoredValue::Status::OtherType:
            case StoredValue::Status::ReadError:
                return false;
        }
    } catch (const std::exception&) {
    }
    text.clear();
    return false;
}

bool OpenKey(SettingsKey& key) {
    try {
        return key.open();
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

std::string ReadSetting(SettingsKey& key, Desktop& desktop, Dialogs& dialogs,
                        const std::string& name) {
    std::string result;
    // The query runs only on an open key: when OpenKey gives false, the result stays empty and no
    // box appears.
    const bool failed = OpenKey(key) && !QueryText(key, name, result);
    key.close();
    if (failed) Warn(desktop, dialogs, kReadWarning);
    return result;
}

SettingsReading ReadSettings(SettingsKey& key, const std::vector<std::string>& names) {
    SettingsReading reading;
    const bool open = OpenKey(key);
    if (open) reading.unreadableLines = key.unreadableLines();
    for (const std::string& name : names) {
        std::string text;
        // When the key did not open, each name is still listed with the empty text and none counts
        // as failed, so values keeps the order and size of names.
        if (open && !QueryText(key, name, text)) reading.failed.push_back(name);
        reading.values.emplace_back(name, text);
    }
    key.close();
    return reading;
}

std::string SettingsWriting::failedList() const {
    std::string list;
    for (const std::string& name : failed) list += (list.empty() ? "" : ", ") + name;
    return list;
}

SettingsWriting WriteSettings(SettingsKey& key, const SettingValues& values) {
    SettingsWriting writing;
    bool open = false;
    try {
        open = key.open();
        if (open && key.writeAll(values)) {
            key.close();
            return writing;
        }
    } catch (const std::exception&) {
    }
    // Reached when the key did not open, refused the whole write or threw. With open false no
    // single write is tried, and every name lands in failed.
    for (const auto& [name, text] : values) {
        bool stored = false;
        try {
            stored = open && key.write(name, text);
        } catch (const std::exception&) {
            stored = false;
        }
        if (!stored) writing.failed.push_back(name);
    }
    key.close();
    return writing;
}

void WriteSetting(SettingsKey& key, Desktop& desktop, Dialogs& dialogs, const std::string& name,
                  const std::string& value) {
    bool stored = false;
    try {
        stored = key.open() && key.write(name, value);
    } catch (const std::exception&) {
        stored = false;
    }
    key.close();
    if (!stored) Warn(desktop, dialogs, kWriteWarning);
}

bool ParseStoredInt(const std::string& text, int& value) {
    if (text.empty()) return false;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (*first == '+') return false;  // from_chars takes no plus sign either; said for the reader
    int parsed = 0;
    auto [end, ec] = std::from_chars(first, last, parsed, 10);
    // Comparing end with last refuses trailing characters: "08" gives 8, "8h" is refused, and a
    // number out of range sets ec. value is touched only on success.
    if (ec != std::errc{} || end != last) return false;
    value = parsed;
    return true;
}

}  // namespace dorvane
