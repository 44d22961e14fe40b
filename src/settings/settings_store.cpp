#include "settings/settings_store.h"

#include <charconv>
#include <exception>

namespace dorvane {

namespace {

void Warn(Desktop& desktop, Dialogs& dialogs, const char* text) {
    desktop.beep(Beep::Default);
    dialogs.messageBox(kWarningCaption, text, BoxIcon::Warning);
}

}  // namespace

std::string ReadSetting(SettingsKey& key, Desktop& desktop, Dialogs& dialogs,
                        const std::string& name) {
    bool failed = false;
    std::string result;
    try {
        if (key.open()) {
            const StoredValue value = key.query(name);
            switch (value.status) {
                case StoredValue::Status::Missing:
                    break;
                case StoredValue::Status::Text:
                case StoredValue::Status::ExpandText:
                    result = value.data.substr(0, value.data.find('\0'));
                    break;
                case StoredValue::Status::OtherType:
                case StoredValue::Status::ReadError:
                    failed = true;
                    break;
            }
        }
    } catch (const std::exception&) {
        failed = true;
        result.clear();
    }
    key.close();
    if (failed) Warn(desktop, dialogs, kReadWarning);
    return result;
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
    if (ec != std::errc{} || end != last) return false;
    value = parsed;
    return true;
}

}  // namespace dorvane
