// TMediaPlayer over a MediaDevice: the one-shot notice request, AutoRewind,
// "No MCI device open", and a mode that says "not playing" without a device.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

#include "ports/media_device.h"

namespace dorvane {

// The player's device error, carrying the text shown in the error box.
class MediaError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class MediaPlayer {
  public:
    MediaPlayer(std::string name, MediaDevice& device, bool autoRewind);
    ~MediaPlayer();  // closes the device, as the component does when it is destroyed
    MediaPlayer(const MediaPlayer&) = delete;
    MediaPlayer& operator=(const MediaPlayer&) = delete;

    std::string FileName;
    std::int32_t Tag = 0;

    void Open();     // throws MediaError with the device's text ("Unknown error code" when none)
    void Play();     // throws MediaError("No MCI device open") without a device
    void Stop();     // likewise
    void Rewind();   // likewise
    bool Playing();  // Mode = playing; false without a device
    std::int32_t Position();  // 0 without a device
    std::int32_t Length();    // throws MediaError("No MCI device open") without a device
    void SetNotify(bool on);  // one-shot request for the next Open, Close, Play or Stop
    void SetLoop(bool on);    // the device repeats the sound without a gap while on
    std::function<void(NotifyReason)> OnNotify;

  private:
    bool takeNotify(bool byDefault);
    std::string name_;
    MediaDevice& device_;
    bool autoRewind_;
    bool notifyPending_ = false;
    bool notifyValue_ = false;
};

}  // namespace dorvane
