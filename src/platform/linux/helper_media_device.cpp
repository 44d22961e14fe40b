/*
 * Turns device commands into messages to a child process, and keeps enough state on this side to
 * carry on when that process goes. Opening and playing pass through ensure(), which starts the
 * child and makes the device there, then through ask(), which blocks for the matching reply and
 * hands other messages to take(). Notices are only queued on the way; dispatch() calls the
 * handlers later. generation_ ties a device to one child, so a mismatch means that the device must
 * be made again. A single timer serves both the quiet time and the reaping of ended children.
 */
#include "platform/linux/helper_media_device.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/timerfd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <vector>

extern char** environ;

namespace dorvane {

namespace {

using helper::Kind;
using helper::Op;

// How often a helper whose quiet time is up looks again while a sound plays or is due.
constexpr int kBusyCheckMs = 5000;
// How soon a helper let go is looked for again, to reap it.
constexpr int kReapCheckMs = 200;
// The descriptors the helper is given its socket and the module's copy on.
constexpr int kChildSocket = 3;
constexpr int kChildModule = 4;

std::int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

// --- SoundHelper

SoundHelper::SoundHelper(SoundLibrary& library, SoundHelperOptions options)
    : library_(library), options_(std::move(options)) {
    epoll_ = ::epoll_create1(EPOLL_CLOEXEC);
    // Neither this descriptor nor the timer blocks, because dispatch() reads both without asking
    // which source made epoll_ readable.
    wake_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    timer_ = ::timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK);
    for (const int fd : {wake_, timer_}) {
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.fd = fd;
        ::epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &event);
    }
}

SoundHelper::~SoundHelper() {
    if (alive()) {
        ::close(socket_);
        ended_.push_back(pid_);
    }
    // The clock ends: no helper is waited for longer than its death takes.
    for (const pid_t pid : ended_) {
        ::kill(pid, SIGKILL);
        while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    ::close(timer_);
    ::close(wake_);
    ::close(epoll_);
}

std::string SoundHelper::cannotStart() const {
    if (!library_.error().empty()) return library_.error();
    if (!startError_.empty()) return startError_;
    return "The sound helper stopped.";
}

// Nothing is started once a helper has reported that the module did not load, or when the library
// has no file to hand over. A failed spawn only sets startError_, so the next command tries again.
bool SoundHelper::start() {
    if (alive()) return true;
    if (moduleFailed_ || library_.file() < 0) return false;
    reap();
    int pair[2];
    // SOCK_SEQPACKET keeps message boundaries: one send arrives as one recv, so the readers need
    // no framing of their own, and a recv of 0 means that the other end closed.
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair) != 0) {
        startError_ = std::string("The sound helper could not be started: ") + std::strerror(errno);
        return false;
    }
    // The child's ends, above the numbers they take in the child, so that each dup2 there
    // makes a descriptor without close-on-exec; everything else stays closed on exec.
    const int childSocket = ::fcntl(pair[1], F_DUPFD_CLOEXEC, 10);
    const int childModule = ::fcntl(library_.file(), F_DUPFD_CLOEXEC, 10);
    ::close(pair[1]);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, childSocket, kChildSocket);
    posix_spawn_file_actions_adddup2(&actions, childModule, kChildModule);
    // Default signal handling and no blocked signal, whatever the clock's threads set up.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t all;
    sigset_t none;
    sigfillset(&all);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    // These strings must live until posix_spawn has run, since argv holds pointers into them.
    const std::string parent = std::to_string(::getpid());
    const std::string socketArg = std::to_string(kChildSocket);
    const std::string moduleArg = std::to_string(kChildModule);
    std::vector<char*> argv{
        const_cast<char*>(options_.program.c_str()), const_cast<char*>(helper::kHelperFlag),
        const_cast<char*>(socketArg.c_str()), const_cast<char*>(moduleArg.c_str()),
        const_cast<char*>(parent.c_str())};
    if (!options_.sink.empty()) {
        argv.push_back(const_cast<char*>(helper::kSinkFlag));
        argv.push_back(const_cast<char*>(options_.sink.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int failed = childSocket < 0 || childModule < 0
                           ? errno
                           : ::posix_spawn(&pid, options_.program.c_str(), &actions, &attributes,
                                           argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // The clock's copies go. If the child's end of the socket stayed open here, the helper's death
    // would not show as a closed socket.
    if (childSocket >= 0) ::close(childSocket);
    if (childModule >= 0) ::close(childModule);
    if (failed != 0) {
        ::close(pair[0]);
        startError_ =
            std::string("The sound helper could not be started: ") + std::strerror(failed);
        return false;
    }
    socket_ = pair[0];
    pid_ = pid;
    startError_.clear();
    // Makes the generation_ of devices from earlier helpers stale. The first helper gets 1, so a
    // device's 0 matches none.
    ++generation_;
    helloSeen_ = false;
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = socket_;
    ::epoll_ctl(epoll_, EPOLL_CTL_ADD, socket_, &event);
    touch();
    return true;
}

// A device already made in this helper needs nothing. Otherwise Make goes first, then the loop,
// then the open file. The first two are sent without waiting, since the socket keeps the order and
// only the answer to Open matters here.
bool SoundHelper::ensure(HelperMediaDevice& device) {
    if (!start()) return false;
    if (device.generation_ == generation_) return true;
    device.generation_ = generation_;
    device.pendingNotices_ = 0;
    tell(device.id_, Op::Make, options_.openWaitMs);
    if (device.loop_) tell(device.id_, Op::SetLoop, 1);
    if (!device.open_) return true;
    // Made anew in this helper: its file opened again, at its start.
    std::int32_t length = 0;
    std::string error;
    if (!ask(device.id_, Op::Open, 0, device.path_, &length, &error)) return false;
    if (!error.empty()) {
        device.generation_ = 0;  // tried again at the next command
        return false;
    }
    device.length_ = length;
    device.position_ = 0;
    return true;
}

namespace {

// The head is copied as it lies in memory, so both ends must share its layout. Text that would
// take the packet over kMaxMessage is cut, so that it fits the buffers the readers allocate.
std::string Packet(const helper::MessageHead& head, const std::string& text) {
    std::string packet(reinterpret_cast<const char*>(&head), sizeof head);
    packet += text.substr(0, helper::kMaxMessage - sizeof head);
    return packet;
}

bool SendPacket(int socket, const std::string& packet) {
    for (;;) {
        // MSG_NOSIGNAL turns a send to a closed socket into an error; otherwise SIGPIPE could end
        // the clock.
        if (::send(socket, packet.data(), packet.size(), MSG_NOSIGNAL) >= 0) return true;
        if (errno != EINTR) return false;
    }
}

}  // namespace

// Takes a seq of its own although nobody waits: the answer reaches take() later, which ignores it
// unless warmUp() noted the seq in reopens_.
std::uint32_t SoundHelper::tell(std::uint32_t device, Op op, std::int32_t value,
                                const std::string& text) {
    if (!alive()) return 0;
    const std::uint32_t seq = ++seq_;
    if (!SendPacket(socket_, Packet({Kind::Request, op, seq, device, value}, text))) died();
    return seq;
}

void SoundHelper::warmUp() {
    const bool started = alive();
    if (!start()) return;
    touch();
    // Only a helper started by this call is given the open files. With one already running, a
    // device not made there yet is left to ensure().
    if (started) return;
    for (auto& [id, device] : devices_) {
        if (!device->open_) continue;
        device->generation_ = generation_;
        tell(id, Op::Make, options_.openWaitMs);
        if (device->loop_) tell(id, Op::SetLoop, 1);
        reopens_[tell(id, Op::Open, 0, device->path_)] = id;
        device->position_ = 0;
    }
}

// Sends, then polls until the reply with the same seq arrives. Notices, the hello and replies to
// tell() that come first go to take(), so they are not lost. The two answer pointers are written
// only on success, so a caller's old value survives a failure.
bool SoundHelper::ask(std::uint32_t device, Op op, std::int32_t value, const std::string& text,
                      std::int32_t* answer, std::string* answerText) {
    if (!alive()) return false;
    const std::uint32_t seq = ++seq_;
    if (!SendPacket(socket_, Packet({Kind::Request, op, seq, device, value}, text))) {
        died();
        return false;
    }
    // One deadline covers the whole wait, whatever arrives in between: with 1500 ms and a notice
    // read after 400 ms, the next poll waits at most 1100 ms.
    const std::int64_t deadline = NowMs() + options_.replyWaitMs;
    std::vector<char> packet(helper::kMaxMessage);
    for (;;) {
        const std::int64_t left = deadline - NowMs();
        if (left <= 0) {
            died();  // a helper that does not answer is as good as dead
            return false;
        }
        pollfd wait{socket_, POLLIN, 0};
        const int ready = ::poll(&wait, 1, static_cast<int>(left));
        if (ready < 0 && errno != EINTR) {
            died();
            return false;
        }
        if (ready <= 0) continue;
        const ssize_t got = ::recv(socket_, packet.data(), packet.size(), MSG_DONTWAIT);
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (got <= 0) {
            died();
            return false;
        }
        if (static_cast<std::size_t>(got) < sizeof(Head)) continue;
        Head head{};
        std::memcpy(&head, packet.data(), sizeof head);
        const std::string body(packet.data() + sizeof head,
                               static_cast<std::size_t>(got) - sizeof head);
        if (head.kind == Kind::Reply && head.seq == seq) {
            if (answer != nullptr) *answer = head.value;
            if (answerText != nullptr) *answerText = body;
            return true;
        }
        take(head, body);
        if (moduleFailed_) {
            died();
            return false;
        }
    }
}

// Changes state and queues notices but calls no device's handler, since it also runs inside ask(),
// in the middle of a command.
void SoundHelper::take(const Head& head, const std::string& text) {
    switch (head.kind) {
        case Kind::Hello:
            helloSeen_ = true;
            if (head.value == 0) {
                moduleFailed_ = true;
                library_.loadFailed(text);
            }
            break;
        case Kind::Notice: {
            const auto found = devices_.find(head.device);
            if (found == devices_.end()) break;
            HelperMediaDevice& device = *found->second;
            // Counted down here so that died() adds no Failure for a play that already has its
            // notice.
            if (device.pendingNotices_ > 0) --device.pendingNotices_;
            queue(head.device, static_cast<NotifyReason>(head.value));
            touch();
            break;
        }
        case Kind::Reply: {
            // A file opened again at the helper's start (warmUp): one that no longer opens
            // is tried again, and fails, at the device's next command.
            const auto reopen = reopens_.find(head.seq);
            if (reopen == reopens_.end()) break;
            const auto found = devices_.find(reopen->second);
            reopens_.erase(reopen);
            if (found == devices_.end()) break;
            if (text.empty()) {
                found->second->length_ = head.value;
            } else {
                found->second->generation_ = 0;
            }
            break;
        }
        default:
            break;
    }
}

// Empties the socket without blocking. EAGAIN means that nothing is left and the helper still has
// its end open. A closed socket, another error or a module that did not load gives false, on which
// dispatch() calls died().
bool SoundHelper::readAvailable() {
    std::vector<char> packet(helper::kMaxMessage);
    while (alive()) {
        const ssize_t got = ::recv(socket_, packet.data(), packet.size(), MSG_DONTWAIT);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
        if (got <= 0) return false;
        if (static_cast<std::size_t>(got) < sizeof(Head)) continue;
        Head head{};
        std::memcpy(&head, packet.data(), sizeof head);
        take(head,
             std::string(packet.data() + sizeof head, static_cast<std::size_t>(got) - sizeof head));
        if (moduleFailed_) return false;
    }
    return true;
}

// The write to wake_ makes epoll_ readable, so a notice queued in the middle of a command, outside
// dispatch(), still brings the UI thread round to deliver it.
void SoundHelper::queue(std::uint32_t device, NotifyReason reason) {
    notices_.emplace_back(device, reason);
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(wake_, &one, sizeof one);
}

void SoundHelper::died() {
    if (!alive()) return;
    // What it said before it went is still read: a helper whose module did not load says
    // so and ends, maybe before the request that finds it gone was sent.
    readAvailable();
    ::epoll_ctl(epoll_, EPOLL_CTL_DEL, socket_, nullptr);
    ::close(socket_);
    socket_ = -1;
    ::kill(pid_, SIGKILL);
    ended_.push_back(pid_);
    pid_ = 0;
    reopens_.clear();
    reap();
    // Every play that awaited its notice failed with the helper.
    for (auto& [id, device] : devices_) {
        for (; device->pendingNotices_ > 0; --device->pendingNotices_) {
            queue(id, NotifyReason::Failure);
        }
    }
    // A process just killed may not have ended yet, so reap() can miss it; the timer then has
    // dispatch() look again after 200 ms.
    if (!ended_.empty()) arm(kReapCheckMs);
}

// Unlike died(), this sends no signal and queues no Failure: dispatch() calls it only after
// finding no notice pending.
void SoundHelper::letGo() {
    if (!alive()) return;
    ::epoll_ctl(epoll_, EPOLL_CTL_DEL, socket_, nullptr);
    // Its socket closed, the helper's loop ends and so does the helper.
    ::close(socket_);
    socket_ = -1;
    ended_.push_back(pid_);
    pid_ = 0;
    reopens_.clear();
    arm(kReapCheckMs);
}

void SoundHelper::reap() {
    // WNOHANG gives 0 for a process still running, which stays in the list. ECHILD means that
    // there is no such child to wait for, so its entry goes too.
    std::erase_if(ended_, [](pid_t pid) {
        const pid_t done = ::waitpid(pid, nullptr, WNOHANG);
        return done == pid || (done < 0 && errno == ECHILD);
    });
}

void SoundHelper::arm(int ms) {
    itimerspec when{};
    when.it_value.tv_sec = ms / 1000;
    when.it_value.tv_nsec = static_cast<long>(ms % 1000) * 1000000L;
    // A timerfd given an all-zero time is disarmed, so 0 ms becomes 1 ns and fires at once.
    if (ms <= 0) when.it_value.tv_nsec = 1;
    ::timerfd_settime(timer_, 0, &when, nullptr);
}

// Moves the end of the quiet time out by the full quietMs. Without a helper the timer is left
// alone, as it may be set for a reaping check.
void SoundHelper::touch() {
    if (alive()) arm(options_.quietMs);
}

// The socket is read before the timer: a notice that came together with the expiry sets the timer
// anew, which also clears the expiry, and the helper stays. Handlers run last, when the helper's
// state is settled, because they may give commands that start a helper or find it dead.
void SoundHelper::dispatch() {
    std::uint64_t count = 0;
    [[maybe_unused]] ssize_t got = ::read(wake_, &count, sizeof count);
    if (alive() && !readAvailable()) died();
    if (::read(timer_, &count, sizeof count) == sizeof count) {
        reap();
        if (alive()) {
            // The quiet time is up: the helper stays while a sound plays or is due.
            bool busy = false;
            for (auto& [id, device] : devices_) {
                if (!device->prepared_.empty() || device->pendingNotices_ > 0) busy = true;
            }
            for (auto& [id, device] : devices_) {
                if (busy || !device->live() || !device->open_) continue;
                std::int32_t playing = 0;
                if (ask(id, Op::IsPlaying, 0, {}, &playing) && playing != 0) busy = true;
            }
            if (alive() && busy) {
                // With 30000 ms of quiet time the next look comes after 5000 ms; a shorter quiet
                // time, say 1000 ms, is used as it is.
                arm(std::min(options_.quietMs, kBusyCheckMs));
            } else if (alive()) {
                // What the devices tell until a helper is needed again.
                for (auto& [id, device] : devices_) {
                    if (!device->live() || !device->open_) continue;
                    ask(id, Op::Position, 0, {}, &device->position_);
                    ask(id, Op::Length, 0, {}, &device->length_);
                }
                letGo();
            }
        } else if (!ended_.empty()) {
            arm(kReapCheckMs);
        }
    }
    while (!notices_.empty()) {
        const auto [id, reason] = notices_.front();
        notices_.pop_front();
        const auto found = devices_.find(id);
        if (found == devices_.end() || !found->second->handler_) continue;
        // The handler may give new commands, or a new handler.
        const auto handler = found->second->handler_;
        handler(reason);
    }
}

// --- HelperMediaDevice

HelperMediaDevice::HelperMediaDevice(SoundHelper& helper)
    : helper_(helper), id_(helper.nextDevice_++) {
    helper_.devices_[id_] = this;
}

// The helper must outlive its devices, as each holds a reference to it and leaves its map here.
// Notices still queued go too, so the queue keeps none for a device that is gone.
HelperMediaDevice::~HelperMediaDevice() {
    if (live()) helper_.tell(id_, Op::Drop, 0);
    helper_.devices_.erase(id_);
    std::erase_if(helper_.notices_, [this](const auto& notice) { return notice.first == id_; });
}

bool HelperMediaDevice::live() const {
    return helper_.alive() && generation_ == helper_.generation_;
}

void HelperMediaDevice::getReady() {
    helper_.warmUp();
}

void HelperMediaDevice::prepare(const std::string& path) {
    // An empty path withdraws the earlier one and starts nothing; the helper may then go at a
    // later quiet check.
    prepared_ = path;
    if (!path.empty()) helper_.warmUp();
}

std::string HelperMediaDevice::open(const std::string& path) {
    // Cleared first, so that ensure() makes the device without opening the old file again, and a
    // failure below leaves it closed.
    open_ = false;
    path_.clear();
    length_ = position_ = 0;
    if (!helper_.ensure(*this)) return helper_.cannotStart();
    helper_.touch();
    std::int32_t length = 0;
    std::string error;
    if (!helper_.ask(id_, Op::Open, 0, path, &length, &error)) return helper_.cannotStart();
    if (!error.empty()) return error;
    open_ = true;
    path_ = path;
    length_ = length;
    return {};
}

void HelperMediaDevice::close() {
    const bool wasOpen = open_;
    open_ = false;
    path_.clear();
    length_ = position_ = 0;
    if (wasOpen && live()) {
        helper_.touch();
        helper_.ask(id_, Op::Close, 0, {});
    }
}

bool HelperMediaDevice::isOpen() const {
    return open_;
}

void HelperMediaDevice::play(bool notify) {
    if (!open_) return;
    if (!helper_.ensure(*this)) {
        // Its file cannot be opened again (or no helper runs): the play fails.
        if (notify) helper_.queue(id_, NotifyReason::Failure);
        return;
    }
    helper_.touch();
    if (notify) ++pendingNotices_;  // a helper dying now delivers it as Failure
    std::int32_t notice = 0;
    // An answer of 0 means that no notice will follow, so the count is taken back. When ask()
    // fails, died() has already turned the count into Failure notices, and it must not be lowered
    // again.
    if (helper_.ask(id_, Op::Play, notify ? 1 : 0, {}, &notice) && notify && notice == 0) {
        --pendingNotices_;
    }
}

void HelperMediaDevice::stop() {
    if (!open_) return;
    position_ = 0;
    if (!live()) return;
    helper_.touch();
    helper_.ask(id_, Op::Stop, 0, {});
}

void HelperMediaDevice::rewind() {
    if (!open_) return;
    position_ = 0;
    if (!live()) return;
    helper_.touch();
    helper_.ask(id_, Op::Rewind, 0, {});
}

// Does not call touch(), and neither do position() and length(): a caller that asks often does not
// keep an idle helper running.
bool HelperMediaDevice::isPlaying() {
    if (!open_ || !live()) return false;
    std::int32_t playing = 0;
    return helper_.ask(id_, Op::IsPlaying, 0, {}, &playing) && playing != 0;
}

std::int32_t HelperMediaDevice::position() {
    if (!open_) return 0;
    if (live()) helper_.ask(id_, Op::Position, 0, {}, &position_);
    return position_;
}

std::int32_t HelperMediaDevice::length() {
    if (!open_) return 0;
    if (live()) helper_.ask(id_, Op::Length, 0, {}, &length_);
    return length_;
}

void HelperMediaDevice::setLoop(bool on) {
    loop_ = on;
    if (live()) helper_.tell(id_, Op::SetLoop, on ? 1 : 0);
}

void HelperMediaDevice::setNotifyHandler(std::function<void(NotifyReason)> handler) {
    handler_ = std::move(handler);
}

}  // namespace dorvane
