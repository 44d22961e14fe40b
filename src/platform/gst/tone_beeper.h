// The program's beeps as short tones on the desktop's default audio output.
//
// Implements:
//  - beep(hz, ms): starts a sine tone and returns at once; a beep asked for while
//    another sounds follows it after 80 ms of silence, so two beeps are heard as two;
//    each player is let go half a second after its tone ends, so no audio stream
//    stays open between beeps;
//  - GStreamer started by the first beep when no sound device was made ready before
//    (that beep waits for the load);
//  - false when no real output takes the tone (autoaudiosink found none and fell
//    back to a fake sink, or the pipeline would not start), so that the caller can
//    ring the display's bell instead.
// Does not implement: volume, several tones at once, commands from threads other
// than the one that made the beeper (its timer runs in that thread's GLib context).
#pragma once

#include <memory>
#include <string>

#include "platform/linux/tones.h"

namespace dorvane {

class ToneBeeper final : public Tones {
  public:
    // Plays to the desktop's default audio output.
    ToneBeeper();
    // Plays into the given gst-launch style sink description (for tests), for example
    // "wavenc ! filesink location=/tmp/x.wav".
    explicit ToneBeeper(std::string sinkDescription);
    ~ToneBeeper() override;

    // Starts a tone of hz for ms milliseconds; false when it cannot be played.
    bool beep(int hz, int ms) override;

  private:
    struct Impl;
    struct Tone;
    std::unique_ptr<Impl> impl_;
};

}  // namespace dorvane
