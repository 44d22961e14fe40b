// The tone of each kind of beep, for the desktops that make their beeps as tones of their
// own: its pitch and its length. A pure table, shared by the backends.
#pragma once

#include "ports/desktop.h"

namespace dorvane {

struct BeepTone {
    int hz;
    int ms;
};

// The pitch in hertz and the length in milliseconds of a beep of this kind.
BeepTone ToneOf(Beep kind);

}  // namespace dorvane
