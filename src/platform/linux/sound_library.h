// The program's sound module (sound_module.h), loaded when a sound is first wanted.
//
// Implements:
//  - the module's file opened when the library is made (at start-up: a few microseconds),
//    and loaded from that open file at the first load(), so that a package upgrade while
//    the clock runs cannot pair the program with another build's module;
//  - load(): one dlopen at most (its libraries bound at once, never unloaded), then the
//    module's entry; nullptr when the file is missing or does not load, with the reason in
//    error(), the same at every later call;
//  - only the path given (the program's own installation, data_folder.h), never the library
//    search path.
// Does not implement: unloading (GStreamer cannot be stopped and started again).
#pragma once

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
    // Why load() gave nullptr ("" before the first call and after a load that worked).
    const std::string& error() const { return error_; }

  private:
    std::string path_;
    int file_ = -1;
    int openError_ = 0;
    bool tried_ = false;
    bool loaded_ = false;
    const SoundModule* module_ = nullptr;
    std::string error_;
};

}  // namespace dorvane
