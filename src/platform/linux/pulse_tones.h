// The program's beeps as short tones on the desktop's sound server (PulseAudio, or
// PipeWire's PulseAudio server), through libpulse-simple: the alarm's last resort, so it
// needs neither the sound module nor GStreamer.
//
// Implements:
//  - libpulse-simple loaded with dlopen at the first beep, never before (the clock at rest
//    maps nothing of it), and kept;
//  - beep(hz, ms): a sine tone, returning at once; a beep asked for while another sounds
//    follows it after 80 ms of silence, so two beeps are heard as two;
//  - one playback stream and one thread of its own while beeps come, both let go once no
//    tone has been asked for during a short while after the last one ended; the stream is
//    connected by that thread, and a beep waits at most 0.3 s for the server's answer;
//  - false when the library is missing or the sound server refused the stream (or none
//    runs), so that the caller can ring the display's bell instead.
// Does not implement: volume, several tones at once, ALSA without a sound server.
#pragma once

#include <memory>

#include "platform/linux/tones.h"

namespace dorvane {

class PulseTones final : public Tones {
  public:
    PulseTones();
    ~PulseTones() override;  // waits for the thread that plays the tones half a second at most

    // Starts a tone of hz for ms milliseconds; false when it cannot be played.
    bool beep(int hz, int ms) override;

  private:
    struct Impl;
    std::shared_ptr<Impl> impl_;  // shared with the thread that plays the tones
};

}  // namespace dorvane
