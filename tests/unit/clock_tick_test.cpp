// The clock tick: the face once per minute-units change, from one clock
// reading; the alarm step on every tick; the visibility step; the trim.
#include <gtest/gtest.h>

#include <stdexcept>

#include "support/form_fixture.h"

namespace dorvane::testing {
namespace {

class ClockTickTest : public FormFixture {};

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
}

TEST_F(ClockTickTest, NoTickStartsWhileABoxOfTheRunningTickIsOpen) {
    create();
    form->Image8.setPicture(Picture{});
    form->SetLastMinuteDigit(99);
    int nestedReads = -1;
    dialogs.whileBoxOpen = [&](const ShownBox&) {
        const int before = clock.reads;
        form->JvTimer1Timer();
        nestedReads = clock.reads - before;
    };
    tick();
    EXPECT_EQ(nestedReads, 0);
    EXPECT_EQ(form->TickCount(), 1);
    dialogs.whileBoxOpen = nullptr;
    tick();
    EXPECT_EQ(form->TickCount(), 2);
}

}  // namespace
}  // namespace dorvane::testing
