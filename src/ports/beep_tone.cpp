#include "ports/beep_tone.h"

namespace dorvane {

BeepTone ToneOf(Beep kind) {
    switch (kind) {
        case Beep::Asterisk:
            return {1320, 120};
        case Beep::Hand:
            return {440, 250};
        case Beep::Plain:
            return {1000, 300};
        case Beep::Alarm:  // once a second, through the alarm minute
            return {1000, 300};
        case Beep::Default:
            break;
    }
    return {880, 150};
}

}  // namespace dorvane
