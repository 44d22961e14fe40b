// What the GStreamer players share: starting GStreamer once, and telling whether the
// desktop's default output (autoaudiosink) found a real audio device.
#pragma once

#include <gst/gst.h>

namespace dorvane {

// Starts GStreamer once per process and loads the elements every player is made of; waits
// for a start already begun by StartGstInBackground. Later calls return at once.
void EnsureGstInitialised();

// Begins that start on a short-lived thread of its own and returns at once, so that the
// registry and the players' plugins are read while the user-interface thread goes on.
void StartGstInBackground();

// True when autoaudiosink found no real output and put a fake sink inside.
bool FellBackToFakeSink(GstElement* autoSink);

}  // namespace dorvane
