// What the GStreamer players share: starting GStreamer once, and telling whether the
// desktop's default output (autoaudiosink) found a real audio device.
#pragma once

#include <gst/gst.h>

namespace dorvane {

// Starts GStreamer once per process; later calls return at once.
void EnsureGstInitialised();

// True when autoaudiosink found no real output and put a fake sink inside.
bool FellBackToFakeSink(GstElement* autoSink);

}  // namespace dorvane
