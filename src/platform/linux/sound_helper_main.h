// The program run as its own sound helper (helper_media_device.h): chosen in main() before
// anything else is started, when argv[1] is "--sound-helper".
//
// Implements: the command line of sound_helper_protocol.h; the helper killed when the clock
// ends (PR_SET_PDEATHSIG), and ending at once when the clock is already gone; its inherited
// descriptors kept from anything it starts (GStreamer's plugin scanner); the module loaded
// from the inherited sealed copy (LoadSoundModule) and its serveSoundHelper run until the
// socket closes; a module that does not load said in the Hello, then the end; the process
// named "dorvane-sound" (its comm), so that it can be told from the clock.
// Does not implement: any sound itself (the module does).
#pragma once

namespace dorvane {

// True when this start of the program is a sound helper.
bool IsSoundHelperStart(int argc, char** argv);
// Runs the helper; its return is the process's exit status.
int RunSoundHelper(int argc, char** argv);

}  // namespace dorvane
