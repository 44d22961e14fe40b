#include "platform/linux/sound_library.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace dorvane {

SoundLibrary::SoundLibrary(std::string modulePath) : path_(std::move(modulePath)) {
    file_ = path_.empty() ? -1 : ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (file_ < 0) openError_ = path_.empty() ? ENOENT : errno;
}

SoundLibrary::~SoundLibrary() {
    // A loaded module stays, known to the dynamic linker by its /proc/self/fd name: its
    // file stays open with it, so that no other file ever takes that name.
    if (file_ >= 0 && !loaded_) ::close(file_);
}

const SoundModule* SoundLibrary::load() {
    if (tried_) return module_;
    tried_ = true;
    const std::string prefix = "The sound library " + path_ + " could not be loaded: ";
    if (file_ < 0) {
        error_ = prefix + std::strerror(openError_) + ".";
        return nullptr;
    }
    // The file opened at start-up, whatever now stands at its path.
    const std::string opened = "/proc/self/fd/" + std::to_string(file_);
    void* handle = dlopen(opened.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!handle) {
        const char* why = dlerror();
        error_ = prefix + (why ? why : "unknown error") + ".";
        return nullptr;
    }
    loaded_ = true;  // for the life of the process (RTLD_NODELETE)
    using Entry = const SoundModule* (*)();
    auto entry = reinterpret_cast<Entry>(dlsym(handle, kSoundModuleEntry));
    module_ = entry ? entry() : nullptr;
    if (!module_ || !module_->newMediaDevice || !module_->newTones) {
        module_ = nullptr;
        error_ = prefix + "it is not the clock's sound module.";
    }
    return module_;
}

}  // namespace dorvane
