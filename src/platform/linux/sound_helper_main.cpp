/*
 * Checks the command line, ties the process's life to its parent, then loads the module and hands
 * it the socket; its serving call gives the exit status.
 */
#include "platform/linux/sound_helper_main.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/linux/sound_helper_protocol.h"
#include "platform/linux/sound_library.h"

namespace dorvane {

namespace {

// Gives -1 for trailing text ("12x"), no digits (""), negatives and anything from 2^30 up, which
// also catches strtol's overflow results.
int Number(const char* text) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && value >= 0 && value < (1L << 30) ? static_cast<int>(value)
                                                                           : -1;
}

}  // namespace

bool IsSoundHelperStart(int argc, char** argv) {
    return argc >= 2 && std::strcmp(argv[1], helper::kHelperFlag) == 0;
}

int RunSoundHelper(int argc, char** argv) {
    if (argc < 5) return 2;
    const int socket = Number(argv[2]);
    const int module = Number(argv[3]);
    const int parent = Number(argv[4]);
    const char* sink = "";
    // Unknown pairs are skipped, a last flag without a value is ignored, and a repeated sink
    // flag's last value wins.
    for (int i = 5; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], helper::kSinkFlag) == 0) sink = argv[i + 1];
    }
    if (socket < 0 || module < 0) return 2;
    // Never outlives the clock: killed when it ends, and gone now if it already has.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // Checked after the prctl, because a parent that died before it sends no signal; an unreadable
    // pid is -1 and never matches.
    if (::getppid() != parent) return 1;
    ::prctl(PR_SET_NAME, "dorvane-sound");
    ::fcntl(socket, F_SETFD, FD_CLOEXEC);
    ::fcntl(module, F_SETFD, FD_CLOEXEC);

    std::string why;
    const SoundModule* loaded = LoadSoundModule(module, why);
    if (loaded == nullptr) {
        // Value 0 marks the failure.
        const helper::MessageHead hello{helper::Kind::Hello, helper::Op::Make, 0, 0, 0};
        std::string packet(reinterpret_cast<const char*>(&hello), sizeof hello);
        packet += why;
        ::send(socket, packet.data(), packet.size(), MSG_NOSIGNAL);
        return 1;
    }
    return loaded->serveSoundHelper(socket, sink);
}

}  // namespace dorvane
