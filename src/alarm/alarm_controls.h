// The controls the alarm reads and changes, and the alarm's part of the clock's
// state that they hold (each value lives in one control, as its name says).
#pragma once

#include <cstdint>
#include <string>

#include "alarm/media_player.h"
#include "face/clock_digits.h"
#include "form/controls.h"

namespace dorvane {

struct AlarmControls {
    PictureBox& LedOn;          // the alarm LED; Tag = AlarmArmed
    PictureBox& Image2;         // the alarm switch
    PictureBox& Buzz;           // the stop indicator; Tag = AlarmSilenced
    CheckBox& CheckBox1;        // the loop box
    Label& Label4;              // caption = SoundPath
    Label &R1, &R2, &R3, &R4;   // AlarmDigits
    MediaPlayer& MediaPlayer1;  // the alarm player; Tag = AlarmSounding
    MediaPlayer& MediaPlayer2;  // the switch's click

    std::int32_t AlarmArmed() const { return LedOn.tag(); }
    void SetAlarmArmed(std::int32_t v) { LedOn.setTag(v); }
    std::int32_t AlarmSounding() const { return MediaPlayer1.Tag; }
    void SetAlarmSounding(std::int32_t v) { MediaPlayer1.Tag = v; }
    std::int32_t AlarmSilenced() const { return Buzz.tag(); }
    void SetAlarmSilenced(std::int32_t v) { Buzz.setTag(v); }
    const std::string& SoundPath() const { return Label4.caption(); }
    void SetSoundPath(const std::string& p) { Label4.setCaption(p); }
    ClockDigits AlarmDigits() const {
        return {R1.caption(), R2.caption(), R3.caption(), R4.caption()};
    }
    // The alarm time in effect (the one the face shows), as the boxes write it: "07", "30".
    std::string AlarmHourText() const { return R1.caption() + R2.caption(); }
    std::string AlarmMinuteText() const { return R3.caption() + R4.caption(); }
    void SetAlarmDigits(const ClockDigits& d) {
        R1.setCaption(d[0]);
        R2.setCaption(d[1]);
        R3.setCaption(d[2]);
        R4.setCaption(d[3]);
    }
};

}  // namespace dorvane
