/*
 * Handles ends of the program that come from outside its windows. EndSignals carries a signal
 * through a socket pair to the event loop, ArmEndDeadline forces an exit after a delay, and
 * SetSaveAtExit keeps one callback for exit(). The socket pair is global, so only one EndSignals
 * may exist at a time.
 */
#include "platform/qt/end_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace dorvane {
namespace {

int g_pair[2] = {-1, -1};
constexpr int kEndSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};

std::mutex g_saveMutex;
std::function<void()> g_saveAtExit;

// Takes the callback out under the lock but runs it after unlocking, so it runs once and may
// itself call SetSaveAtExit without deadlock.
extern "C" void SaveAtExit() {
    std::function<void()> save;
    {
        std::lock_guard lock(g_saveMutex);
        save.swap(g_saveAtExit);
    }
    if (save) save();
}

// write() is allowed in a signal handler, and errno is restored for the code that was interrupted.
extern "C" void OnEndSignal(int) {
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] ssize_t n = ::write(g_pair[0], &byte, 1);
    errno = saved;
}

}  // namespace

EndSignals::EndSignals(std::function<void()> onEnd) : onEnd_(std::move(onEnd)) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_pair) != 0) return;
    notifier_ = std::make_unique<QSocketNotifier>(g_pair[1], QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, [this] {
        char buffer[64];
        // Empties the socket, so several signals arriving together cause one onEnd_ call; being
        // non-blocking, the read fails when nothing is left.
        while (::read(g_pair[1], buffer, sizeof buffer) > 0) {
        }
        if (onEnd_) onEnd_();
    });
    struct sigaction action {};
    action.sa_handler = OnEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int sig : kEndSignals) ::sigaction(sig, &action, nullptr);
}

// Default actions return before the sockets close, so no signal writes to a closed descriptor, and
// the notifier goes before the descriptor it watches.
EndSignals::~EndSignals() {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (int sig : kEndSignals) ::sigaction(sig, &action, nullptr);
    notifier_.reset();
    for (int& fd : g_pair) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
}

void ArmEndDeadline(int ms) {
    static std::atomic<bool> armed{false};
    if (armed.exchange(true)) return;
    std::thread([ms] {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        // _exit() neither flushes stdio nor runs atexit handlers, hence the explicit flush.
        std::fflush(nullptr);
        ::_exit(0);
    }).detach();
}

void SetSaveAtExit(std::function<void()> save) {
    static const bool registered = std::atexit(SaveAtExit) == 0;
    (void)registered;
    std::lock_guard lock(g_saveMutex);
    g_saveAtExit = std::move(save);
}

}  // namespace dorvane
