// ReadSetting and WriteSetting: the only way to the settings key. Each call
// opens the key, does its one read or write and closes it again. No failure
// reaches the caller: it is answered with the default beep and a warning box.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "ports/desktop.h"
#include "ports/dialogs.h"
#include "ports/settings_key.h"

namespace dorvane {

inline constexpr const char* kWarningCaption = "Warning";
// The texts keep their "\r\n"; a desktop whose boxes want "\n" turns it into that.
inline constexpr const char* kReadWarning =
    "Ooops ! Erreur de lecture au cours de l'utilisation de votre\r\nbase de registre ! Merci de "
    "contacter le concepteur du logiciel.";
inline constexpr const char* kWriteWarning =
    "Ooops ! Erreur d'écriture au cours de l'utilisation de votre\r\nbase de registre ! Merci de "
    "contacter le concepteur du logiciel.";

// The text stored under name, up to its first zero byte; the empty text when the key or
// the value is missing (silently) or the value cannot be read (after the read warning).
std::string ReadSetting(SettingsKey& key, Desktop& desktop, Dialogs& dialogs,
                        const std::string& name);

// Stores value under name; a missing key or a refused write gives the write warning.
void WriteSetting(SettingsKey& key, Desktop& desktop, Dialogs& dialogs, const std::string& name,
                  const std::string& value);

// --- several values at once, with no box: the caller decides how to tell of a failure.

using SettingValues = std::vector<std::pair<std::string, std::string>>;

struct SettingsReading {
    SettingValues values;              // each name with its text, as ReadSetting gives it
    std::vector<std::string> failed;   // names that could not be read (read as the empty text)
    std::vector<int> unreadableLines;  // lines of the key's store that could not be read
};

// Reads the names in order with one opening of the key.
SettingsReading ReadSettings(SettingsKey& key, const std::vector<std::string>& names);

struct SettingsWriting {
    std::vector<std::string> failed;  // names whose value could not be stored
    explicit operator bool() const { return failed.empty(); }  // every value stored
    std::string failedList() const;                            // "Son, Couleur"
};

// Stores every value in one write of the key. When the key refuses that write, each value
// is written on its own, so a value the key cannot hold costs only itself: every other
// value is still stored, and that one keeps what the key held before.
SettingsWriting WriteSettings(SettingsKey& key, const SettingValues& values);

// A stored integer: an optional minus sign and decimal digits, within 32 bits; nothing else.
bool ParseStoredInt(const std::string& text, int& value);

}  // namespace dorvane
