// The clock tick: the face once per minute-units change, from one clock
// reading; the alarm step on every tick; the visibility step; the trim.
#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/form_fixture.h"

namespace dorvane::testing {
namespace {

class ClockTickTest : public FormFixture {};

// "07:30:01"
std::string Hms(const FakeClock& clock) {
    const LocalTime& t = clock.current();
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.hour, t.minute, t.second);
    return text;
}

TEST_F(ClockTickTest, TheFirstTickComposesAndLaterTicksOfTheMinuteDoNot) {
    at("07:29:50");
    create();
    const int afterStart = alphaForm.presentCount;
    EXPECT_EQ(alphaForm.lastPresented, expectedFace("0729", "0800"));
    EXPECT_EQ(form->LastMinuteDigit(), 9);
    runFor(9);  // up to 07:29:59
    EXPECT_EQ(alphaForm.presentCount, afterStart);
    EXPECT_EQ(clock.reads, 1 + 9) << "one reading per tick";
}

TEST_F(ClockTickTest, TheFaceFollowsTheMinuteWithCarryOverHoursAndMidnight) {
    struct Case {
        const char* before;
        const char* from;
        const char* to;
    };
    for (Case c : {Case{"07:29:59", "0729", "0730"}, Case{"09:59:59", "0959", "1000"},
                   Case{"23:59:59", "2359", "0000"}}) {
        SCOPED_TRACE(c.before);
        form.reset();
        at(c.before);
        create();
        const int before = alphaForm.presentCount;
        EXPECT_EQ(alphaForm.lastPresented, expectedFace(c.from, "0800"));
        runFor(1);
        EXPECT_EQ(alphaForm.presentCount, before + 1);
        EXPECT_EQ(alphaForm.lastPresented, expectedFace(c.to, "0800"));
        EXPECT_EQ(form->face, alphaForm.lastPresented);
        if (!form->face.empty()) {
            EXPECT_NE(form->face, expectedFace(c.from, "0800"));
        }
    }
}

TEST_F(ClockTickTest, AJumpThatKeepsTheMinuteUnitsKeepsTheFaceButTheAlarmSeesTheNewTime) {
    settings["Alarme"] = "Activée";
    settings["Heure"] = "11";
    settings["Minutes"] = "15";
    at("10:05:00");
    create();
    const int before = alphaForm.presentCount;
    at("11:15:00");
    tick();
    EXPECT_EQ(alphaForm.presentCount, before);
    EXPECT_EQ(alphaForm.lastPresented, expectedFace("1005", "1115"));
    EXPECT_TRUE(form->Buzz.visible()) << "the alarm rings at once";
}

TEST_F(ClockTickTest, NinetyNineForcesACompositionWithinTheMinute) {
    at("07:29:10");
    create();
    const int before = alphaForm.presentCount;
    form->SetLastMinuteDigit(99);
    runFor(1);
    EXPECT_EQ(alphaForm.presentCount, before + 1);
    EXPECT_EQ(form->LastMinuteDigit(), 9);
}

TEST_F(ClockTickTest, EveryHundredAndEightiethTickTrimsTheWorkingSet) {
    create();
    runFor(179);
    EXPECT_EQ(process.trims, 0);
    EXPECT_EQ(form->TickCount(), 179);
    runFor(1);
    EXPECT_EQ(process.trims, 1);
    EXPECT_EQ(form->TickCount(), 0);
    runFor(360);
    EXPECT_EQ(process.trims, 3);
}

TEST_F(ClockTickTest, TheTickShowsTheSwitchAndColonAndTheLedOnlyWhenArmed) {
    create();
    form->Image2.setVisible(false);
    form->Points.setVisible(false);
    tick();
    EXPECT_TRUE(form->Image2.visible());
    EXPECT_TRUE(form->Points.visible());
    EXPECT_FALSE(form->LedOn.visible());

    form->SetAlarmArmed(1);
    tick();
    EXPECT_TRUE(form->LedOn.visible());
}

TEST_F(ClockTickTest, AFaceThatCannotBeDrawnNeverKeepsTheAlarmFromRinging) {
    settings["Alarme"] = "Activée";
    settings["Heure"] = "07";
    settings["Minutes"] = "30";
    at("07:29:59");
    create();
    form->Image8.setPicture(Picture{});  // the background cannot be prepared
    dialogs.whileBoxOpen = [](const ShownBox&) { throw std::runtime_error("box failed"); };
    runFor(1);
    EXPECT_TRUE(form->Buzz.visible());
    EXPECT_EQ(form->TickCount(), 1);
    EXPECT_TRUE(form->Points.visible());
    EXPECT_EQ(form->LastMinuteDigit(), 0) << "the face is not composed again at every tick";
}

// A picture error is shown after the tick that found it, and once per run: while
// its box is open the ticks go on, and the alarm rings in its minute.
TEST_F(ClockTickTest, APictureErrorBoxNeverHoldsTheTicksOrTheAlarmBack) {
    settings["Alarme"] = "Activée";
    settings["Heure"] = "07";
    settings["Minutes"] = "30";
    settings["Son"] = programFile("wake.wav");
    at("07:29:55");
    create();
    ASSERT_TRUE(dialogs.boxes.empty());
    form->LD.items.at(0) = Picture{};    // the minute-units digit 0 cannot be prepared
    std::vector<std::string> ringingAt;  // what the ticks inside the open box did
    dialogs.whileBoxOpen = [&](const ShownBox&) {
        for (int i = 0; i < 16; ++i) {
            clock.advance(1);
            tick();
            if (form->Buzz.visible() && alarmDevice.playing) ringingAt.push_back(Hms(clock));
        }
    };
    runFor(5);  // 07:30:00: the face cannot show the 0
    EXPECT_EQ(dialogs.boxes,
              (std::vector<ShownBox>{{"Dorvane", "Erreur format PNG (0)", BoxIcon::None}}));
    ASSERT_FALSE(ringingAt.empty());
    EXPECT_EQ(ringingAt.front(), "07:30:01") << "the alarm rang while the box was open";
    // 07:40 needs the same picture again: no second box.
    dialogs.whileBoxOpen = nullptr;
    runFor(10 * 60);
    EXPECT_EQ(dialogs.boxes.size(), 1u);
}

// Without a background the face is the digits on a clear face of the window's size,
// told once, and the alarm rings.
TEST_F(ClockTickTest, WithoutABackgroundTheDigitsAreShownOnAClearFace) {
    settings["Alarme"] = "Activée";
    settings["Heure"] = "07";
    settings["Minutes"] = "30";
    settings["Son"] = programFile("wake.wav");
    at("07:29:58");
    create();
    const Rect window = form->Form.bounds();
    form->Image8.setPicture(Picture{});
    form->SetLastMinuteDigit(99);
    runFor(3);
    EXPECT_EQ(dialogs.boxes,
              (std::vector<ShownBox>{{"Dorvane", "Erreur format PNG (fondpng)", BoxIcon::None}}));
    ASSERT_EQ(form->face.width, window.w);
    ASSERT_EQ(form->face.height, window.h);
    EXPECT_EQ(form->face.pixel(0, 0)[3], 0) << "clear where no digit lies";
    int drawn = 0;
    for (std::size_t i = 3; i < form->face.pixels.size(); i += 4) drawn += form->face.pixels[i] > 0;
    EXPECT_GT(drawn, 100) << "the digits are there";
    EXPECT_TRUE(form->Buzz.visible());
    EXPECT_TRUE(alarmDevice.playing);
}

}  // namespace
}  // namespace dorvane::testing
