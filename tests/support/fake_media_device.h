// Fake sound device. It records every command, lets the test choose which
// files fail to open (and with which text), the length, position and playing
// state, and queues completion notices that deliver() hands to the handler,
// as the event loop would.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ports/media_device.h"

namespace dorvane::testing {

class FakeMediaDevice final : public MediaDevice {
  public:
    // --- what the test sets up
    std::map<std::string, std::string> openErrors;  // path -> error text
    std::string openErrorForAll;                    // non-empty: every open fails with it
    std::map<std::string, std::int32_t> lengths;    // path -> length in ms
    std::int32_t defaultLength = 5000;
    bool playFails = false;    // play() starts nothing
    bool stopFails = false;    // stop() stops nothing
    bool rewindFails = false;  // rewind() leaves the position

    // --- the device's state; a test may set any of it
    bool opened = false;
    std::string openPath;
    std::int32_t positionMs = 0;
    std::int32_t lengthMs = 0;
    bool playing = false;
    bool noticePending = false;  // a play asked for a notice that has not come

    // --- what the fake saw
    std::vector<std::string>
        log;  // "open <path>", "play", "play notify", "stop", "rewind", "close"
    std::vector<std::string> opens;  // paths, successful or not
    // At each getReady(): how many commands the log held then (kept out of the log itself, so
    // that a test of commands need not know when the tick readied the device).
    std::vector<std::size_t> readies;
    // At each prepare(): how many commands the log held then, and the path (kept out of the log
    // as the readies are).
    struct Prepare {
        std::size_t at = 0;
        std::string path;
    };
    std::vector<Prepare> prepares;
    int plays = 0;
    int stops = 0;
    int rewinds = 0;
    int closes = 0;
    std::deque<NotifyReason> queued;
    std::vector<NotifyReason> delivered;

    // --- test controls
    // The sound reaches its end: position = length, not playing, a pending notice queued.
    void finish(NotifyReason reason = NotifyReason::Successful) {
        positionMs = lengthMs;
        playing = false;
        if (noticePending) {
            noticePending = false;
            queued.push_back(reason);
        }
    }
    // Hands every queued notice to the handler, oldest first.
    void deliver() {
        while (!queued.empty()) {
            NotifyReason r = queued.front();
            queued.pop_front();
            delivered.push_back(r);
            if (handler_) handler_(r);
        }
    }
    // Calls the handler at once with a notice of this reason.
    void notice(NotifyReason reason) {
        delivered.push_back(reason);
        if (handler_) handler_(reason);
    }
    bool hasHandler() const { return static_cast<bool>(handler_); }

    // --- MediaDevice
    void getReady() override { readies.push_back(log.size()); }
    void prepare(const std::string& path) override { prepares.push_back({log.size(), path}); }
    std::string open(const std::string& path) override {
        log.push_back("open " + path);
        opens.push_back(path);
        if (opened) closeDevice();
        std::string error = openErrorForAll;
        if (auto it = openErrors.find(path); it != openErrors.end()) error = it->second;
        if (!error.empty()) return error;
        opened = true;
        openPath = path;
        positionMs = 0;
        auto it = lengths.find(path);
        lengthMs = it == lengths.end() ? defaultLength : it->second;
        playing = false;
        return {};
    }
    void close() override {
        log.push_back("close");
        if (opened) closeDevice();
    }
    bool isOpen() const override { return opened; }
    void play(bool notify) override {
        log.push_back(notify ? "play notify" : "play");
        ++plays;
        if (!opened || playFails) return;
        if (noticePending) queued.push_back(NotifyReason::Superseded);
        noticePending = notify;
        playing = true;
    }
    void stop() override {
        log.push_back("stop");
        ++stops;
        if (!opened || stopFails) return;
        playing = false;
        if (noticePending) {
            noticePending = false;
            queued.push_back(NotifyReason::Aborted);
        }
    }
    void rewind() override {
        log.push_back("rewind");
        ++rewinds;
        if (!opened || rewindFails) return;
        positionMs = 0;
    }
    bool loop = false;  // what setLoop() asked for; the fake itself never repeats a sound
    void setLoop(bool on) override { loop = on; }
    bool isPlaying() override { return opened && playing; }
    std::int32_t position() override { return opened ? positionMs : 0; }
    std::int32_t length() override { return opened ? lengthMs : 0; }
    void setNotifyHandler(std::function<void(NotifyReason)> handler) override {
        handler_ = std::move(handler);
    }

  private:
    void closeDevice() {
        ++closes;
        if (noticePending) {
            noticePending = false;
            queued.push_back(NotifyReason::Aborted);
        }
        opened = false;
        playing = false;
        openPath.clear();
        positionMs = 0;
        lengthMs = 0;
    }
    std::function<void(NotifyReason)> handler_;
};

}  // namespace dorvane::testing
