// Short tones on the desktop's audio output, for the program's beeps.
#pragma once

namespace dorvane {

class Tones {
  public:
    virtual ~Tones() = default;
    Tones() = default;
    Tones(const Tones&) = delete;
    Tones& operator=(const Tones&) = delete;

    // Starts a tone of hz for ms milliseconds and returns at once; false when no audio
    // output takes it (the caller rings the display's bell instead).
    virtual bool beep(int hz, int ms) = 0;
};

}  // namespace dorvane
