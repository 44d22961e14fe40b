// The single-instance marker: an exclusive flock on a lock file that the process holds
// until it ends; the kernel drops it however the process ends.
//
// Implements:
//  - one marker per graphical session: the lock file's name carries the X display the
//    clock shows on (DISPLAY without its screen part), so a second session of the same
//    user (a remote desktop on display :10) runs its own clock, while every start on one
//    display shares one marker;
//  - the same places for every start of the user, whatever the start's environment
//    (XDG_RUNTIME_DIR, XDG_CACHE_HOME, HOME, TMPDIR play no part): the login's runtime
//    folder /run/user/<uid>, <the account's home>/.cache/dorvane and /tmp/dorvane-<uid>,
//    and the marker is taken in every one of them that can hold it; a holder in any one
//    refuses the start. Two starts on one display therefore meet in every place both can
//    use, and a place that appears or vanishes between them leaves them the others. The
//    runtime folder is used only when it is there and a real folder of the user, never
//    made; the two others are made 0700 and used only when they are real folders of the
//    user (no link, not another user's); lock files are 0600, and a lock path that is not a
//    regular file of the user (a symbolic link, a folder, another user's file) is passed
//    over;
//  - the descriptor is close-on-exec, so programs the clock starts never hold the marker.
// Does not implement:
//  - running without a marker: when no place at all can hold one, the answer is Failed and
//    the caller must not start (a clock that cannot tell whether another runs stays away);
//  - one clock across machines that share a home folder: each uses /run/user and /tmp of
//    its own, but meets the other's marker in the shared cache folder on the same display;
//  - giving the marker back: there is no release; a second acquire in the same process
//    reports AlreadyExists.
#pragma once

#include <string>

#include "ports/process.h"

namespace dorvane {

// The part of an X display name that tells the graphical session: ":0.0" and "unix:0" give
// "0", "localhost:10.0" gives "localhost_10"; an empty or unreadable name gives "".
std::string DisplaySessionKey(const std::string& display);

// The folders that hold the marker, in the order they are tried.
struct LockPlaces {
    std::string runtime;  // used as it is, never made
    std::string cache;    // made when missing, with its parent
    std::string shared;   // made when missing
};

// /run/user/<uid>, <home of the account>/.cache/dorvane, /tmp/dorvane-<uid>: from the user
// id alone (the home from the password database; no cache place without one).
LockPlaces DefaultLockPlaces();

// "<name>-<session>.lock", or "<name>.lock" for a display without a session key.
std::string InstanceLockFileName(const std::string& name, const std::string& display);

// Takes the marker of this name for the display in every place that can hold it.
// AlreadyExists when another holder has it in one of them (then none is kept); Failed when
// no place can hold a marker.
InstanceMarker AcquireInstanceLock(const std::string& name, const std::string& display,
                                   const LockPlaces& places);

// The same for $DISPLAY and DefaultLockPlaces().
InstanceMarker AcquireInstanceLock(const std::string& name);

}  // namespace dorvane
