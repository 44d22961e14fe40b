// The settings on disk: the start-up's reading and writing, the saves, and the notices.
#include "save/settings_save.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "settings/first_values.h"
#include "settings/setting_names.h"
#include "settings/unreadable_lines.h"

namespace dorvane {

SettingsSave::SettingsSave(Needs needs) : needs_(std::move(needs)) {}

SettingsReading SettingsSave::ReadAtStart(const std::vector<std::string>& names) {
    bool exists = true;
    try {
        exists = needs_.settings.open();
    } catch (const std::exception&) {
        // Not known to be missing: the reading below meets the same fault and tells of it.
    }
    needs_.settings.close();
    if (!exists) {
        firstStart_ = true;
        SettingsReading reading;
        const SettingValues first = FirstValues(needs_.process.dataFolder());
        for (const std::string& name : names) {
            const auto value = std::find_if(first.begin(), first.end(),
                                            [&](const auto& named) { return named.first == name; });
            reading.values.emplace_back(name, value == first.end() ? "" : value->second);
        }
        return reading;
    }
    SettingsReading reading = ReadSettings(needs_.settings, names);
    startupReadFailed_ = !reading.failed.empty();
    startupUnreadableLines_ = reading.unreadableLines;
    for (const std::string& name : reading.failed) {
        if (name == kDecalage) rewriteCounter_ = true;
    }
    return reading;
}

void SettingsSave::StoreCounter(int value) {
    counterWrites_.push_back(value);
}

// A first start creates the key and stores its first values with the counter's first new
// value among them: the same file as a write of the first values and then of the counter,
// in one write. Each further value of the counter is a write of its own, as it was decided.
void SettingsSave::StoreStartValues() {
    if (startStored_) return;
    startStored_ = true;
    std::vector<int> counter = counterWrites_;
    if (firstStart_) {
        bool created = false;
        try {
            created = needs_.settings.create();
        } catch (const std::exception&) {
        }
        needs_.settings.close();
        // A key that cannot be made is left missing, without a word: the run goes on from the
        // first values, and the first save that finds no key tells of it.
        if (!created) return;
        SettingValues first = FirstValues(needs_.process.dataFolder());
        if (!counter.empty()) {
            for (auto& [name, text] : first)
                if (name == kDecalage) text = std::to_string(counter.front());
            counter.erase(counter.begin());
        }
        if (!WriteSettings(needs_.settings, first)) startupWriteFailed_ = true;
    }
    for (int value : counter) {
        if (!WriteSettings(needs_.settings, {{kDecalage, std::to_string(value)}}))
            startupWriteFailed_ = true;
    }
}

void SettingsSave::FinishStart() {
    StoreStartValues();
    if (startTold_) return;
    startTold_ = true;
    TellStartupProblems();
}

void SettingsSave::Begin() {
    begun_ = true;
    lastSaved_ = needs_.values();
}

void SettingsSave::TellStartupProblems() {
    const std::string lines = UnreadableLinesText(startupUnreadableLines_);
    if (!startupReadFailed_ && !startupWriteFailed_ && lines.empty()) return;
    std::string text;
    if (startupReadFailed_ || startupWriteFailed_) {
        needs_.process.logError(startupReadFailed_
                                    ? "some settings could not be read; they start from their "
                                      "first values"
                                    : "the settings file could not be written at start-up");
        text = startupReadFailed_ ? kReadWarning : kWriteWarning;
    }
    if (!lines.empty()) {
        needs_.process.logError(lines);
        text += (text.empty() ? "" : "\r\n\r\n") + lines;
    }
    needs_.desktop.beep(Beep::Default);
    needs_.dialogs.notice(kWarningCaption, text, BoxIcon::Warning);
}

bool SettingsSave::Changed() const {
    return begun_ && !ended_ && needs_.values() != lastSaved_;
}

// One write of the whole set; a value the key cannot hold costs only itself. A counter
// that could not be read at start-up is written with the first start's value along with
// it, so the broken text does not stay.
SettingsWriting SettingsSave::Store() {
    StoreStartValues();
    SettingValues values = needs_.values();
    lastSaved_ = values;
    if (rewriteCounter_) {
        for (const auto& [name, text] : FirstValues(needs_.process.dataFolder()))
            if (name == kDecalage) values.emplace_back(name, text);
    }
    SettingsWriting written = WriteSettings(needs_.settings, values);
    if (std::find(written.failed.begin(), written.failed.end(), kDecalage) == written.failed.end())
        rewriteCounter_ = false;
    return written;
}

void SettingsSave::SaveChanges() {
    if (!Changed()) return;
    SettingsWriting written = Store();
    if (written) {
        unsavedTold_.clear();
        return;
    }
    needs_.process.logError("these changed settings could not be saved to the settings file: " +
                            written.failedList());
    const bool untold = std::any_of(written.failed.begin(), written.failed.end(), [&](auto& name) {
        return std::find(unsavedTold_.begin(), unsavedTold_.end(), name) == unsavedTold_.end();
    });
    unsavedTold_ = std::move(written.failed);
    if (!untold) return;
    needs_.desktop.beep(Beep::Default);
    needs_.dialogs.notice(kWarningCaption, kWriteWarning, BoxIcon::Warning);
}

// Each run writes the whole set; a second run (both session messages) writes it again.
void SettingsSave::SaveAll() {
    if (!begun_) return;
    if (const SettingsWriting written = Store(); !written) {
        needs_.process.logError("these settings could not be saved to the settings file: " +
                                written.failedList());
    }
}

void SettingsSave::SaveAtEnd() {
    SaveAll();
    ended_ = true;
}

}  // namespace dorvane
