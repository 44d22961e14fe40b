// The program's own tones on Windows, for the beep that must be heard whatever the system's
// sound scheme says (the alarm's last resort).
//
// Implements:
//  - ToneWave(): the bytes of a wave file (16-bit mono PCM, 22050 Hz) of a sine tone, its
//    start and end faded over 5 ms so that it does not click;
//  - PlayTone(): plays such a wave from memory with PlaySound (SND_MEMORY | SND_ASYNC) and
//    returns at once, through the same wave output as any other sound; false when there is
//    no wave output or PlaySound refuses (the caller then beeps as the system does). Each
//    tone's wave is made once and kept, so a tone still sounding never loses its bytes.
// Does not implement: several tones at once (a tone cuts the sound PlaySound played before,
// as PlaySound does), volume; calls from more than one thread.
#pragma once

#include <string>

namespace dorvane {

// A wave file of a tone of hz hertz lasting ms milliseconds.
std::string ToneWave(int hz, int ms);

// Starts the tone without waiting; false when it cannot be played.
bool PlayTone(int hz, int ms);

}  // namespace dorvane
