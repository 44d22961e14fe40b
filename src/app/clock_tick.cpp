// The one-second tick: the face when the minute-units digit changes, the
// alarm's sound made ready shortly before its minute, the alarm checks, and the
// three controls that other operations hide.
#include <exception>

#include "app/tform1.h"
#include "app/trim_working_set.h"

namespace dorvane {

namespace {

std::string TwoDigits(int v) {
    return {static_cast<char>('0' + v / 10), static_cast<char>('0' + v % 10)};
}

}  // namespace

void TrimWorkingSet(Process& process) {
    try {
        process.trimWorkingSet();
    } catch (...) {
        // Nothing to tell: a refused trim has no visible effect.
    }
}

void TForm1::JvTimer1Timer() {
    // Ticks wait for the start-up to finish, and never overlap: a tick that falls due
    // while a box opened inside the running tick is shown does not start.
    if (!created_ || ticking_) return;
    ticking_ = true;
    ClockTick();
    // The first tick comes once the face is up: the start-up's writes, kept off its way, are
    // made now, and what went wrong at start-up is told.
    RunShowingErrors([this] { save_.FinishStart(); });
    // A change not yet on disk (a drag's end, a window manager's move) is written now,
    // after the face and the alarm had their turn.
    try {
        SaveChanges();
    } catch (...) {
    }
    ticking_ = false;
    SetTickCount(TickCount() + 1);
    if (TickCount() >= 180) {
        SetTickCount(0);
        TrimWorkingSet(ports_.process);
    }
    // A picture error is shown once the tick is over: while its box is open the
    // next ticks, and the alarm checks in them, go on.
    try {
        pictureBoxes_.flush();
    } catch (...) {
    }
}

ClockDigits TForm1::TimeDigitsOf(const LocalTime& now) {
    return DigitsOf(TwoDigits(now.hour), TwoDigits(now.minute));
}

void TForm1::ComposeAndShow(const ClockDigits& timeDigits) {
    // Without a background the digits are drawn on a clear face of the window's size.
    // The pictures that could not be prepared are told after the tick.
    for (const std::string& error : ComposeFace(glyphs_, Sources(), timeDigits, AlarmDigits(), face,
                                                {Form.bounds().w, Form.bounds().h}))
        pictureBoxes_.add(error);
    ShowOnAlphaForm(face);
}

// No error leaves the tick; each step is kept apart, so that a face that cannot
// be drawn never keeps the alarm from ringing.
void TForm1::ClockTick() {
    ClockDigits timeDigits;
    int minuteUnits = 0;
    LocalTime now;
    try {
        now = ports_.clock.now();
        timeDigits = TimeDigitsOf(now);
        minuteUnits = now.minute % 10;
    } catch (...) {
        return;
    }

    try {
        if (minuteUnits != LastMinuteDigit()) {
            SetLastMinuteDigit(minuteUnits);
            ComposeAndShow(timeDigits);
        }
    } catch (...) {
    }

    alarm_.Tick(now, timeDigits);

    try {
        if (AlarmArmed() == 1) LedOn.setVisible(true);
        Image2.setVisible(true);
        Points.setVisible(true);
    } catch (...) {
    }
}

}  // namespace dorvane
