// The program's sound module (sound_module.h), loaded by each sound helper it starts
// (helper_media_device.h).
//
// Implements:
//  - the module's file read at start-up into a private sealed copy (a memfd sealed against
//    writing, shrinking and growing: about 0.1 ms for its ~100 KB), the descriptor every
//    helper inherits (file()) and loads the module from, so that nothing done to the file
//    while the clock runs (a package upgrade, cp or truncate over it) can pair the program
//    with another build's module or take the loaded module's pages away;
//  - load() in this process and LoadSoundModule() for a helper given the copy: one dlopen
//    at most (its libraries bound at once, never unloaded), then the module's entry; nullptr
//    when the file is missing, is no shared library or does not load, with the reason in
//    error(), the same at every later call;
//  - the failure told once, to the handler given (setFailureHandler): at once when the file
//    was found wanting at start-up, else at the load that fails (here, or in a helper that
//    says so: loadFailed());
//  - only the path given (the program's own installation, data_folder.h), never the library
//    search path.
// Does not implement: unloading (GStreamer cannot be stopped and started again: the helper
// that loaded it ends instead).
#pragma once

#include <functional>
#include <string>

#include "platform/linux/sound_module.h"

namespace dorvane {

class SoundLibrary final {
  public:
    explicit SoundLibrary(std::string modulePath);
    ~SoundLibrary();
    SoundLibrary(const SoundLibrary&) = delete;
    SoundLibrary& operator=(const SoundLibrary&) = delete;

    // The module, loaded at the first call; nullptr when it cannot be.
    const SoundModule* load();
    // Why the module cannot be loaded: known from start-up when its file is missing or is
    // no shared library, else from the first load() that failed; "" otherwise.
    const std::string& error() const { return error_; }
    // Calls tell once with error(): at once when it is known already, else when a load fails.
    void setFailureHandler(std::function<void(const std::string&)> tell);
    // The sealed copy (or the file opened at start-up), close-on-exec; -1 when the file was
    // found wanting at start-up.
    int file() const { return file_; }
    // A helper could not load the copy, for this reason (dlerror's text, or the entry's lack).
    void loadFailed(const std::string& reason) { fail(reason); }

  private:
    void fail(const std::string& reason);

    std::string path_;
    int file_ = -1;  // the sealed copy (or, without memfd, the file opened at start-up)
    bool tried_ = false;
    bool loaded_ = false;
    bool told_ = false;
    const SoundModule* module_ = nullptr;
    std::string error_;
    std::function<void(const std::string&)> tell_;
};

// Loads the module from the open file `file` (the sealed copy, by its /proc/self/fd name)
// and gives its entry; nullptr with the reason in `why` when it does not load or is not the
// clock's sound module.
const SoundModule* LoadSoundModule(int file, std::string& why);

}  // namespace dorvane
