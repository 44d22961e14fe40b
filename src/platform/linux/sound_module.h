// What the program finds in its sound module (dorvane-sound.so): the GStreamer sound
// devices, served in the sound helper (helper_media_device.h), a process of the program's
// own executable that loads the module, so that GStreamer and its libraries are never
// loaded in the clock itself and go away with the helper. The beeps do not come from it
// (pulse_tones.h): they are what the alarm falls back to when the module does not load.
//
// The module and the program come from one build: the module is looked for only in the
// program's own installation (SoundModuleFor, data_folder.h), and loaded from the copy of
// it read at start-up (sound_library.h), never from the library search path.
#pragma once

namespace dorvane {

struct SoundModule {
    // Serves the clock's sound devices over the connected socket (sound_helper_protocol.h)
    // on a GLib main loop of the calling thread, GStreamer started at once on a thread of its
    // own; returns when the socket closes. sinkDescription: "" for the desktop's default
    // output, else a gst-launch sink every device plays into (tests).
    int (*serveSoundHelper)(int socketFd, const char* sinkDescription);
};

// The name of the module's file, and of the function that gives its SoundModule.
inline constexpr const char* kSoundModuleFile = "dorvane-sound.so";
inline constexpr const char* kSoundModuleEntry = "dorvane_sound_module";

}  // namespace dorvane

extern "C" const dorvane::SoundModule* dorvane_sound_module();
