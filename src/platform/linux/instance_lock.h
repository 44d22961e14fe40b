// The single-instance marker: an exclusive flock on a lock file that the process holds
// until it ends; the kernel drops it however the process ends.
//
// Implements:
//  - one marker per graphical session: the lock file's name carries the X display the
//    clock shows on (DISPLAY without its screen part), so a second session of the same
//    user (a remote desktop on display :10) runs its own clock, while every start on one
//    display shares one marker;
//  - the lock file in $XDG_RUNTIME_DIR and in a private folder, $XDG_CACHE_HOME/dorvane
//    (else ~/.cache/dorvane), both wherever they can hold it: a runtime folder that is
//    unset, missing, not the user's or not writable, or a lock path there that is not a
//    regular file of the user (a symbolic link, a folder, another user's file) is passed
//    over; a holder in either refuses the start. Taking both keeps one clock even when
//    the runtime folder appears or vanishes between two starts. Only when neither can
//    hold it, $TMPDIR/dorvane-<uid> (/tmp without TMPDIR). The private folders are made
//    0700 and used only when they are real folders of the user; lock files are 0600;
//  - the descriptor is close-on-exec, so programs the clock starts never hold the marker.
// Does not implement:
//  - running without a marker: when no place at all can hold one, the answer is Failed and
//    the caller must not start (a clock that cannot tell whether another runs stays away);
//  - giving the marker back: there is no release; a second acquire in the same process
//    reports AlreadyExists.
#pragma once

#include <string>
#include <vector>

#include "ports/process.h"

namespace dorvane {

// The part of an X display name that tells the graphical session: ":0.0" and "unix:0" give
// "0", "localhost:10.0" gives "localhost_10"; an empty or unreadable name gives "".
std::string DisplaySessionKey(const std::string& display);

// The lock files tried for this name and the current session, in order.
std::vector<std::string> InstanceLockPaths(const std::string& name);

// Takes the marker in the places of InstanceLockPaths as told above. AlreadyExists when
// another holder has it in one of them; Failed when no place can hold a marker.
InstanceMarker AcquireInstanceLock(const std::string& name);

}  // namespace dorvane
