// The single-instance marker: an exclusive flock on a lock file that the process holds
// until it ends; the kernel drops it however the process ends.
//
// Implements:
//  - $XDG_RUNTIME_DIR/<name>.lock, or /tmp/<name>-<uid>.lock without XDG_RUNTIME_DIR;
//  - the descriptor is close-on-exec, so programs the clock starts never hold the marker;
//  - a lock path that is a symbolic link, not a regular file or owned by another user is
//    refused (Failed), so nobody else can hold or plant the marker for us.
// Does not implement:
//  - one marker per login session: it is one per user (the runtime folder is per user), so a
//    second graphical session of the same user is refused too;
//  - giving the marker back: there is no release; a second acquire in the same process
//    reports AlreadyExists.
#pragma once

#include <string>

#include "platform/process.h"

namespace dorvane {

// Where the lock file of this name lives for the current user.
std::string InstanceLockPath(const std::string& name);

// Takes the marker. AlreadyExists only when another holder has it; any other trouble gives
// Failed (the caller then runs as the only instance).
InstanceMarker AcquireInstanceLock(const std::string& name);

}  // namespace dorvane
