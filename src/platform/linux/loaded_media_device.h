// A sound device from the sound module (sound_library.h), made when it is first wanted.
//
// Implements:
//  - nothing loaded while no sound is wanted: getReady() and open() load the module and
//    make its device, then ask that device; the loop setting and the notice handler given
//    before are handed to it; prepare() goes to a device already made and loads nothing;
//  - a module that does not load: open() fails with the library's reason, getReady() does
//    nothing, the rest behaves as a device with nothing open (not playing, position and
//    length 0).
// Does not implement: anything of its own about sounds (the module's device does it all).
#pragma once

#include <memory>

#include "platform/linux/sound_library.h"
#include "ports/media_device.h"

namespace dorvane {

class LoadedMediaDevice final : public MediaDevice {
  public:
    explicit LoadedMediaDevice(SoundLibrary& library);

    void getReady() override;
    void prepare(const std::string& path) override;
    std::string open(const std::string& path) override;
    void close() override;
    bool isOpen() const override;
    void play(bool notify) override;
    void stop() override;
    void rewind() override;
    bool isPlaying() override;
    std::int32_t position() override;
    std::int32_t length() override;
    void setLoop(bool on) override;
    void setNotifyHandler(std::function<void(NotifyReason)> handler) override;

  private:
    // Makes the module's device if it is not made yet; false when the module does not load.
    bool made();

    SoundLibrary& library_;
    std::unique_ptr<MediaDevice> device_;
    bool loop_ = false;
    std::function<void(NotifyReason)> handler_;
};

}  // namespace dorvane
