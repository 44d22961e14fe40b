// The clock running through an alarm: the form fixture with a sound that
// moves on by itself, one second per tick, and a record of what each tick did.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "support/form_fixture.h"

namespace dorvane::testing {

class AlarmFixture : public FormFixture {
  protected:
    // Stores an armed (or disarmed) alarm with its sound, then starts the clock at `time`.
    TForm1& start(const std::string& time, const std::string& alarmHHMM, const std::string& sound,
                  bool armed = true, bool loop = false) {
        settings["Alarme"] = armed ? "Activée" : "Désactivée";
        settings["Heure"] = alarmHHMM.substr(0, 2);
        settings["Minutes"] = alarmHHMM.substr(3, 2);
        settings["Son"] = sound;
        settings["Boucle"] = loop ? "Activée" : "Désactivée";
        at(time);
        return create();
    }

    // Drops the form, with the notices its player's last commands left behind.
    void dropForm() {
        form.reset();
        alarmDevice.queued.clear();
        clickDevice.queued.clear();
    }

    // "07:30:05"
    std::string now() const {
        const LocalTime& t = clock.current();
        char text[16];
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.hour, t.minute, t.second);
        return text;
    }

    // One second: a playing sound moves on (and ends at its length), then the tick.
    void second() {
        if (alarmDevice.playing) {
            alarmDevice.positionMs += 1000;
            if (alarmDevice.positionMs >= alarmDevice.lengthMs) alarmDevice.finish();
        }
        clock.advance(1);
        const size_t opensBefore = alarmDevice.opens.size();
        tick();
        for (size_t i = opensBefore; i < alarmDevice.opens.size(); ++i) {
            openedAt.push_back(now() + " " + alarmDevice.opens[i]);
        }
    }

    // Seconds until the clock shows `time`; `each` runs after every tick.
    template <typename Each>
    void until(const std::string& time, Each each) {
        while (now() != time) {
            second();
            each();
        }
    }
    void until(const std::string& time) {
        until(time, [] {});
    }

    bool indicatorShown() const { return form->Buzz.visible() && form->Buzz.animate(); }

    std::vector<std::string> openedAt;  // "07:30:00 <path>" for every open after start()
};

}  // namespace dorvane::testing
