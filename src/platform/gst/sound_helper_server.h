// The sound helper's side of its socket (sound_helper_protocol.h), in the sound module: one
// GstMediaDevice per device the clock makes, its commands answered in order, its notices
// sent as they come. Everything runs on the thread's default GLib main context, which the
// devices post their notices to.
#pragma once

namespace dorvane {

// Serves until the socket closes or fails; returns 0 then.
int ServeSoundHelper(int socketFd, const char* sinkDescription);

}  // namespace dorvane
