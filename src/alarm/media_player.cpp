/*
 * Drives one MediaDevice and turns its failures into MediaError. Open must succeed before Play,
 * Stop, Rewind or Length, while Playing and Position also answer without an open device. SetNotify
 * stores a single request that the next Open, Play or Stop uses up, and only Play hands its value
 * to the device.
 */
#include "alarm/media_player.h"

#include <utility>

namespace dorvane {

namespace {

constexpr const char* kNoDevice = "No MCI device open";
constexpr const char* kUnknownError = "Unknown error code";

}  // namespace

MediaPlayer::MediaPlayer(std::string name, MediaDevice& device, bool autoRewind)
    : name_(std::move(name)), device_(device), autoRewind_(autoRewind) {
    device_.setNotifyHandler([this](NotifyReason reason) {
        if (OnNotify) OnNotify(reason);
    });
}

MediaPlayer::~MediaPlayer() {
    // The handler captures this, so it is cleared before the close and no later notice reaches a
    // destroyed player.
    device_.setNotifyHandler({});
    if (device_.isOpen()) device_.close();
}

// The one-shot request: when pending, its value decides and it is used up;
// otherwise the command's own default holds.
bool MediaPlayer::takeNotify(bool byDefault) {
    if (!notifyPending_) return byDefault;
    notifyPending_ = false;
    return notifyValue_;
}

void MediaPlayer::SetNotify(bool on) {
    notifyValue_ = on;
    notifyPending_ = true;
}

void MediaPlayer::SetLoop(bool on) {
    device_.setLoop(on);
}

void MediaPlayer::Open() {
    if (device_.isOpen()) {
        takeNotify(false);  // the close before the open uses the request up
        device_.close();
    }
    takeNotify(false);
    const std::string error = device_.open(FileName);
    if (!error.empty() || !device_.isOpen()) {
        // A device that reports an error yet is open gets closed, so a failed Open does not leave
        // it for Play.
        if (device_.isOpen()) device_.close();
        throw MediaError(error.empty() ? kUnknownError : error);
    }
}

void MediaPlayer::Play() {
    if (!device_.isOpen()) throw MediaError(kNoDevice);
    // At its end, say position 5000 of length 5000, the sound is rewound first so that it plays
    // again.
    if (autoRewind_ && device_.position() >= device_.length()) device_.rewind();
    device_.play(takeNotify(true));
}

void MediaPlayer::Stop() {
    if (!device_.isOpen()) throw MediaError(kNoDevice);
    takeNotify(false);
    device_.stop();
}

void MediaPlayer::Rewind() {
    if (!device_.isOpen()) throw MediaError(kNoDevice);
    device_.rewind();
}

bool MediaPlayer::Playing() {
    return device_.isOpen() && device_.isPlaying();
}

std::int32_t MediaPlayer::Position() {
    return device_.isOpen() ? device_.position() : 0;
}

std::int32_t MediaPlayer::Length() {
    if (!device_.isOpen()) throw MediaError(kNoDevice);
    return device_.length();
}

}  // namespace dorvane
