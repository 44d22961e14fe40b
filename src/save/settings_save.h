// The settings on disk: the key made and read at start-up, a save of each change while the
// clock runs, the save at the end, and the one notice of what went wrong. What a save
// writes is not its business: the values come from Needs::values, as the controls hold
// them now, and are written through the SettingsKey port (settings/settings_store.h).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ports/desktop.h"
#include "ports/dialogs.h"
#include "ports/process.h"
#include "ports/settings_key.h"
#include "settings/settings_store.h"

namespace dorvane {

class SettingsSave {
  public:
    struct Needs {
        SettingsKey& settings;
        Process& process;  // the error output; the data folder of the first values
        Dialogs& dialogs;  // the warning that does not wait
        Desktop& desktop;  // the beep before it
        // Every value a save writes, in the order it writes them.
        std::function<SettingValues()> values;
    };

    explicit SettingsSave(Needs needs);

    // --- the start-up: what goes wrong is kept, and told once the clock is up
    // A first start finds no key: it is created with the first values.
    void CreateKeyIfMissing();
    // The names in order, with one reading of the key. A launch counter that cannot be read
    // is written with the first start's value by the next save.
    SettingsReading ReadAtStart(const std::vector<std::string>& names);
    // Stores the launch counter.
    void StoreCounter(int value);
    // The start-up has applied the settings: what the values are now counts as on disk, as
    // far as the user is concerned, and saves begin. Before it nothing is written: the
    // controls would hold a state only half applied, and the user has changed nothing yet.
    void Begin();
    // At most one warning, that does not wait, for everything the start-up could not read
    // or write, with a beep; each problem once on the error output.
    void TellStartupProblems();

    // --- while the clock runs
    // Some value differs from what was last written (or tried); always false before Begin
    // and after SaveAtEnd.
    bool Changed() const;
    // Writes the whole set when Changed(). A value that cannot be stored is told once, with
    // a beep and a warning that does not wait, and again only after a save has stored it;
    // every other value is stored all the same. Each failure is logged.
    void SaveChanges();
    // Writes the whole set once begun; a failure is logged, never shown.
    void SaveAll();
    // SaveAll, and no save of changes after it.
    void SaveAtEnd();

  private:
    SettingsWriting Store();

    Needs needs_;
    bool begun_ = false;               // the start-up has applied the settings
    bool ended_ = false;               // SaveAtEnd ran
    bool startupReadFailed_ = false;   // a value could not be read at start-up
    bool startupWriteFailed_ = false;  // the first values or the counter could not be written
    bool rewriteCounter_ = false;      // the counter could not be read: the next save writes it
    std::vector<int> startupUnreadableLines_;  // lines of the key's store not read at start-up
    std::vector<std::string> unsavedTold_;     // warned of, and not stored since: not again
    SettingValues lastSaved_;                  // as last written or tried
};

}  // namespace dorvane
