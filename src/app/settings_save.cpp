// The settings on disk while the clock runs: the save of each change, and the one notice of
// what went wrong. What a save writes, and how, is in save_and_quit.cpp.
#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "app/tform1.h"
#include "settings/setting_names.h"
#include "settings/settings_store.h"
#include "settings/unreadable_lines.h"

namespace dorvane {

bool TForm1::SettingsChanged() const {
    return created_ && !ended_ && SavedValues() != lastSaved_;
}

// Each value that cannot be stored is told once, without waiting; it is told again only
// after a save has stored it. The other values are stored all the same.
void TForm1::SaveChanges() {
    if (!SettingsChanged()) return;
    SettingsWriting written = StoreSettings();
    if (written) {
        unsavedTold_.clear();
        return;
    }
    ports_.process.logError("these changed settings could not be saved to the settings file: " +
                            written.failedList());
    const bool untold = std::any_of(written.failed.begin(), written.failed.end(), [&](auto& name) {
        return std::find(unsavedTold_.begin(), unsavedTold_.end(), name) == unsavedTold_.end();
    });
    unsavedTold_ = std::move(written.failed);
    if (!untold) return;
    ports_.desktop.beep(Beep::Default);
    ports_.dialogs.notice(kWarningCaption, kWriteWarning, BoxIcon::Warning);
}

// Once the clock is up: at most one warning, that does not wait, for everything the
// start-up could not read or write, and each problem once on the error output.
void TForm1::TellStartupProblems() {
    const std::string lines = UnreadableLinesText(startupUnreadableLines_);
    if (!startupReadFailed_ && !startupWriteFailed_ && lines.empty()) return;
    std::string text;
    if (startupReadFailed_ || startupWriteFailed_) {
        ports_.process.logError(startupReadFailed_
                                    ? "some settings could not be read; they start from their "
                                      "first values"
                                    : "the settings file could not be written at start-up");
        text = startupReadFailed_ ? kReadWarning : kWriteWarning;
    }
    if (!lines.empty()) {
        ports_.process.logError(lines);
        text += (text.empty() ? "" : "\r\n\r\n") + lines;
    }
    ports_.desktop.beep(Beep::Default);
    ports_.dialogs.notice(kWarningCaption, text, BoxIcon::Warning);
}

}  // namespace dorvane
