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

    // --- the start-up. It reads and does not write: what it has to store waits until the
    // face is up (FinishStart), so that no write to the disk delays it.
    // The names in order, with one reading of the key. A key that does not exist yet (a
    // first start) reads as the first values, which FinishStart stores. A launch counter
    // that cannot be read is written with the first start's value by the next save.
    SettingsReading ReadAtStart(const std::vector<std::string>& names);
    // A new value of the launch counter, stored by FinishStart after those before it.
    void StoreCounter(int value);
    // The start-up has applied the settings: what the values are now counts as on disk, as
    // far as the user is concerned, and saves begin. Before it nothing is written: the
    // controls would hold a state only half applied, and the user has changed nothing yet.
    void Begin();
    // Once the clock is up (its first tick), once: stores a first start's values with the
    // launch counter's first new value in one write, the counter's next values after it,
    // then tells at most one warning, that does not wait, with
    // a beep, for everything the start-up could not read or write; each problem once on the
    // error output. Any save before it stores them first.
    void FinishStart();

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
    // What the start-up left to store, stored once.
    void StoreStartValues();
    void TellStartupProblems();

    Needs needs_;
    bool begun_ = false;               // the start-up has applied the settings
    bool ended_ = false;               // SaveAtEnd ran
    bool startupReadFailed_ = false;   // a value could not be read at start-up
    bool startupWriteFailed_ = false;  // the first values or the counter could not be written
    bool rewriteCounter_ = false;      // the counter could not be read: the next save writes it
    bool firstStart_ = false;          // the key did not exist: its first values are to store
    std::vector<int> counterWrites_;   // the launch counter's values to store, in order
    bool startStored_ = false;         // what the start-up left to store has been stored
    bool startTold_ = false;           // the start-up's problems have been told
    std::vector<int> startupUnreadableLines_;  // lines of the key's store not read at start-up
    std::vector<std::string> unsavedTold_;     // warned of, and not stored since: not again
    SettingValues lastSaved_;                  // as last written or tried
};

}  // namespace dorvane
