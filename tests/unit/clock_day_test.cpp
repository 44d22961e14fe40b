// A day and a half of ticks with the alarm armed for 07:30: it rings in its
// minute only, repeats a short sound through that minute, stops at 07:31, and
// rings again the next morning.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "support/form_fixture.h"

namespace dorvane::testing {
namespace {

class ClockDayTest : public FormFixture {};

std::string HhMm(const LocalTime& t) {
    char text[6];
    std::snprintf(text, sizeof text, "%02d:%02d", t.hour, t.minute);
    return text;
}

TEST_F(ClockDayTest, TheAlarmRingsEveryMorningInItsMinuteOnly) {
    const std::string sound = programFile("wake.wav");
    alarmDevice.defaultLength = 5000;
    settings["Alarme"] = "Activée";
    settings["Heure"] = "07";
    settings["Minutes"] = "30";
    settings["Son"] = sound;
    clock.set(2026, 12, 14, 7, 0, 0);
    alphaForm.keepPresented = false;
    create();

    std::map<std::string, int> opensByDayAndMinute;  // "14 07:30" -> opens of the sound
    std::set<std::string> indicatorShownAt;          // "14 07:30:00"
    bool indicatorWas = false;
    int playedFor = 0;
    std::size_t opensSeen = alarmDevice.opens.size();

    const int seconds = 24 * 3600 + 35 * 60;  // to 07:35 the next day
    for (int i = 0; i < seconds; ++i) {
        clock.advance(1);
        // The sound lasts five seconds; its end comes as a notice at the next tick.
        if (alarmDevice.isPlaying()) alarmDevice.positionMs += 1000;
        if (alarmDevice.isPlaying() && ++playedFor >= 5) {
            alarmDevice.finish();
            playedFor = 0;
        }
        tick();
        const LocalTime& t = clock.current();
        const std::string when = std::to_string(t.day) + " " + HhMm(t);
        for (; opensSeen < alarmDevice.opens.size(); ++opensSeen) {
            EXPECT_EQ(alarmDevice.opens[opensSeen], sound);
            ++opensByDayAndMinute[when];
            playedFor = 0;
        }
        if (form->Buzz.visible() != indicatorWas) {
            indicatorWas = form->Buzz.visible();
            indicatorShownAt.insert(when + (indicatorWas ? " shown" : " hidden") +
                                    (t.second == 0 ? " at :00" : " later"));
        }
    }

    ASSERT_EQ(opensByDayAndMinute.size(), 2u);
    EXPECT_GE(opensByDayAndMinute["14 07:30"], 2) << "a short sound starts again within the minute";
    EXPECT_GE(opensByDayAndMinute["15 07:30"], 2);
    EXPECT_EQ(indicatorShownAt,
              (std::set<std::string>{"14 07:30 shown at :00", "14 07:31 hidden at :00",
                                     "15 07:30 shown at :00", "15 07:31 hidden at :00"}));
    EXPECT_FALSE(alarmDevice.isPlaying());
    EXPECT_EQ(form->AlarmSounding(), 0);
    EXPECT_EQ(form->AlarmSilenced(), 0);
    EXPECT_EQ(alphaForm.presentCount, 2 + seconds / 60) << "one face per minute after start";
    EXPECT_EQ(process.trims, seconds / 180);
}

}  // namespace
}  // namespace dorvane::testing
