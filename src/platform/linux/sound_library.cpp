#include "platform/linux/sound_library.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#ifndef MFD_EXEC
#define MFD_EXEC 0x0010U  // Linux 6.3: the copy may be mapped executable
#endif

namespace dorvane {

namespace {

// Copies all of `from` into `to`; false with errno on a failure.
bool CopyAll(int from, int to) {
    for (;;) {
        const ssize_t sent = ::sendfile(to, from, nullptr, 1 << 20);
        if (sent > 0) continue;
        if (sent == 0) return true;
        if (errno != EINTR) return false;
    }
}

// A private copy of the open file `from`, sealed so that it never changes; -1 with errno
// when none can be made.
int SealedCopy(int from, const char* name) {
    int copy = ::memfd_create(name, MFD_CLOEXEC | MFD_ALLOW_SEALING | MFD_EXEC);
    if (copy < 0 && errno == EINVAL) copy = ::memfd_create(name, MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (copy < 0) return -1;
    if (!CopyAll(from, copy) ||
        ::fcntl(copy, F_ADD_SEALS, F_SEAL_WRITE | F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL) != 0) {
        const int error = errno;
        ::close(copy);
        errno = error;
        return -1;
    }
    return copy;
}

}  // namespace

SoundLibrary::SoundLibrary(std::string modulePath) : path_(std::move(modulePath)) {
    const int file = path_.empty() ? -1 : ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) {
        fail(std::strerror(path_.empty() ? ENOENT : errno) + std::string("."));
        return;
    }
    struct stat about {};
    char magic[4] = {};
    if (::fstat(file, &about) != 0 || !S_ISREG(about.st_mode) ||
        ::pread(file, magic, sizeof magic, 0) != sizeof magic ||
        std::memcmp(magic,
                    "\x7f"
                    "ELF",
                    sizeof magic) != 0) {
        ::close(file);
        fail("it is not a shared library.");
        return;
    }
    file_ = SealedCopy(file, kSoundModuleFile);
    if (file_ >= 0) {
        ::close(file);
    } else {
        file_ = file;  // no private copy here: the file opened now stands in for it
    }
}

SoundLibrary::~SoundLibrary() {
    // A loaded module stays, known to the dynamic linker by its /proc/self/fd name: its
    // file stays open with it, so that no other file ever takes that name.
    if (file_ >= 0 && !loaded_) ::close(file_);
}

void SoundLibrary::setFailureHandler(std::function<void(const std::string&)> tell) {
    tell_ = std::move(tell);
    if (!error_.empty() && !told_ && tell_) {
        told_ = true;
        tell_(error_);
    }
}

void SoundLibrary::fail(const std::string& reason) {
    error_ = "The sound library " + path_ + " could not be loaded: " + reason;
    if (told_ || !tell_) return;
    told_ = true;
    tell_(error_);
}

const SoundModule* LoadSoundModule(int file, std::string& why) {
    // The copy made at start-up, whatever now stands at the module's path.
    const std::string opened = "/proc/self/fd/" + std::to_string(file);
    void* handle = dlopen(opened.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!handle) {
        const char* error = dlerror();
        why = std::string(error ? error : "unknown error") + ".";
        return nullptr;
    }
    using Entry = const SoundModule* (*)();
    auto entry = reinterpret_cast<Entry>(dlsym(handle, kSoundModuleEntry));
    const SoundModule* module = entry ? entry() : nullptr;
    if (!module || !module->serveSoundHelper) {
        why = "it is not the clock's sound module.";
        return nullptr;
    }
    return module;
}

const SoundModule* SoundLibrary::load() {
    if (tried_ || file_ < 0) return module_;
    tried_ = true;
    std::string why;
    module_ = LoadSoundModule(file_, why);
    // A library that loaded stays for the life of the process (RTLD_NODELETE), known to the
    // dynamic linker by its /proc/self/fd name, even when it is not the module.
    loaded_ = module_ != nullptr || why.find("not the clock's") != std::string::npos;
    if (!module_) fail(why);
    return module_;
}

}  // namespace dorvane
