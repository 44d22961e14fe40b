// Sounds that open, or seem to, but are never heard: each counts as unplayable,
// the alarm moves on to the bundled sound (then to the beeps) for the rest of
// its minute, nothing loops without a sound, and a stop ends the minute's sound
// whatever notices come after it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "form/file_path.h"
#include "unit/alarm_fixture.h"

namespace dorvane::testing {
namespace {

class AlarmUnplayableTest : public AlarmFixture {
  protected:
    int opensOf(const std::string& path) const {
        int n = 0;
        for (const std::string& p : alarmDevice.opens) n += p == path;
        return n;
    }
    // The own sound misbehaves in the way the case says, every time it is played.
    enum class Fault { EndsAtOnce, FailsAfterOpening, StandsStill, NeverStarts };
    void misbehave(const std::string& sound, Fault fault) {
        if (alarmDevice.openPath != sound || !alarmDevice.playing) return;
        switch (fault) {
            case Fault::EndsAtOnce:  // a stream of length 0: at its end at once
                alarmDevice.finish();
                break;
            case Fault::FailsAfterOpening:  // the decoder gives up once playing
                alarmDevice.finish(NotifyReason::Failure);
                alarmDevice.positionMs = 0;
                break;
            case Fault::StandsStill:  // says it plays, but its position never moves
                alarmDevice.positionMs = 0;
                break;
            case Fault::NeverStarts:  // says nothing at all and plays nothing
                alarmDevice.playing = false;
                alarmDevice.noticePending = false;
                break;
        }
    }
};

TEST_F(AlarmUnplayableTest, ASoundThatIsNeverHeardGivesWayToTheBundledAlarmForTheWholeMinute) {
    const struct {
        const char* name;
        Fault fault;
        std::int32_t length;
        bool loop;
        const char* bundledBy;  // the latest second the bundled sound must play from
    } cases[] = {
        {"zero length, ends at once", Fault::EndsAtOnce, 0, false, "07:30:01"},
        {"zero length, ends at once, loop", Fault::EndsAtOnce, 0, true, "07:30:01"},
        {"fails after opening", Fault::FailsAfterOpening, 3000, false, "07:30:01"},
        {"fails after opening, loop", Fault::FailsAfterOpening, 3000, true, "07:30:01"},
        {"position stands still", Fault::StandsStill, 3000, true, "07:30:03"},
        {"never starts", Fault::NeverStarts, 3000, false, "07:30:03"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dropForm();
        alarmDevice.opens.clear();
        alarmDevice.plays = 0;
        openedAt.clear();
        desktop.beeps.clear();
        const std::string bundled = programFile("alarm.mp3");
        const std::string sound = programFile("empty.wav");
        alarmDevice.lengths[sound] = c.length;
        alarmDevice.lengths[bundled] = 4000;
        start("07:29:58", "07:30", sound, true, c.loop);
        bool bundledSeen = false;
        until("07:30:59", [&] {
            misbehave(sound, c.fault);
            if (now() >= "07:30:00") {
                EXPECT_TRUE(indicatorShown()) << now();
                EXPECT_EQ(form->AlarmSounding(), 1) << now();
            }
            if (alarmDevice.openPath == bundled && alarmDevice.playing) bundledSeen = true;
            if (now() >= c.bundledBy) {
                EXPECT_TRUE(bundledSeen) << now();
            }
        });
        // The own sound was tried once; the minute belonged to the bundled sound.
        EXPECT_EQ(opensOf(sound), 1);
        EXPECT_GE(opensOf(bundled), 1);
        EXPECT_TRUE(desktop.beeps.empty());
        EXPECT_TRUE(dialogs.boxes.empty());
        // The follow-up minute ends it all, and nothing plays or opens after it.
        until("07:31:01");
        EXPECT_FALSE(indicatorShown());
        const size_t opens = alarmDevice.opens.size();
        const int plays = alarmDevice.plays;
        until("07:33:00");
        EXPECT_EQ(alarmDevice.opens.size(), opens);
        EXPECT_EQ(alarmDevice.plays, plays);
        EXPECT_FALSE(alarmDevice.playing);
        EXPECT_EQ(form->AlarmSounding(), 0);
    }
}

// A sound the device loops by itself is back at the same place a whole number of passes
// later: a half-second or one-second sound stands at the same position at every tick, and
// is heard all the same. Its minute belongs to it; the bundled sound is never opened.
TEST_F(AlarmUnplayableTest, ALoopedSoundWhosePassesFillEachSecondIsNotTakenForAStalledOne) {
    const std::int32_t lengths[] = {1000, 500, 250, 1001, 2000};
    for (const std::int32_t length : lengths) {
        SCOPED_TRACE(length);
        dropForm();
        alarmDevice.opens.clear();
        alarmDevice.plays = 0;
        desktop.beeps.clear();
        programFile("alarm.mp3");
        const std::string sound = programFile("wake.wav");
        alarmDevice.lengths[sound] = length;
        start("07:29:58", "07:30", sound, true, true);
        ASSERT_TRUE(alarmDevice.loop);
        // One second of a device that loops: the position goes on from the start at each
        // end, with no notice.
        while (now() != "07:30:59") {
            if (alarmDevice.playing)
                alarmDevice.positionMs = (alarmDevice.positionMs + 1000) % length;
            clock.advance(1);
            tick();
            if (now() >= "07:30:00") {
                EXPECT_EQ(alarmDevice.openPath, sound) << now();
                EXPECT_TRUE(alarmDevice.playing) << now();
            }
        }
        EXPECT_EQ(alarmDevice.opens, std::vector<std::string>{sound});
        EXPECT_EQ(alarmDevice.plays, 1);
        EXPECT_TRUE(desktop.beeps.empty());
    }
}

// When the bundled sound is no better, the beeps take over for the rest of the minute.
TEST_F(AlarmUnplayableTest, WhenTheBundledAlarmIsNeverHeardEitherItBeeps) {
    const std::string bundled = programFile("alarm.mp3");
    const std::string sound = programFile("empty.wav");
    alarmDevice.defaultLength = 0;
    start("07:29:59", "07:30", sound, true, true);
    until("07:30:59", [&] {
        if (alarmDevice.playing) alarmDevice.finish();
    });
    EXPECT_EQ(opensOf(sound), 1);
    EXPECT_EQ(opensOf(bundled), 1);
    EXPECT_GE(desktop.beeps.size(), 58u);
    EXPECT_EQ(alarmDevice.plays, 2);
}

// A FIFO, a device or a folder is never handed to the player: opening a FIFO
// waits for a writer that never comes. The bundled sound plays at once.
TEST_F(AlarmUnplayableTest, OnlyARegularFileIsOpened) {
    struct Case {
        const char* name;
        std::string path;
    };
    std::vector<Case> cases;
    std::filesystem::create_directory(FilePath(programPath("folder.wav")));
    cases.push_back({"folder", programPath("folder.wav")});
#ifndef _WIN32
    ASSERT_EQ(::mkfifo(programPath("fifo.wav").c_str(), 0600), 0);
    cases.push_back({"FIFO", programPath("fifo.wav")});
    cases.push_back({"character device", "/dev/zero"});
#endif
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dropForm();
        alarmDevice.opens.clear();
        const std::string bundled = programFile("alarm.mp3");
        start("07:29:59", "07:30", c.path);
        second();
        EXPECT_EQ(alarmDevice.opens, std::vector<std::string>{bundled});
        EXPECT_TRUE(alarmDevice.playing);
        EXPECT_TRUE(indicatorShown());
    }
}

// After a stop nothing replays, whatever the notices that follow it say: the
// stop's own aborted notice, or an end notice that was already on its way.
TEST_F(AlarmUnplayableTest, AStopEndsTheSoundWhateverNoticesFollow) {
    const struct {
        const char* name;
        NotifyReason late;  // a notice delivered after the stop
        bool atEnd;         // the device says position = length (as an empty stream does)
    } cases[] = {
        {"aborted, empty stream", NotifyReason::Aborted, true},
        {"aborted", NotifyReason::Aborted, false},
        {"successful, already on its way", NotifyReason::Successful, true},
        {"failure", NotifyReason::Failure, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dropForm();
        const std::string sound = programFile("wake.wav");
        start("07:29:59", "07:30", sound, true, true);
        until("07:30:05");
        ASSERT_TRUE(alarmDevice.playing);
        form->Buzz.onClick();
        if (c.atEnd) alarmDevice.positionMs = alarmDevice.lengthMs;
        alarmDevice.notice(c.late);
        const int plays = alarmDevice.plays;
        until("07:31:05");
        EXPECT_EQ(alarmDevice.plays, plays);
        EXPECT_FALSE(alarmDevice.playing);
        EXPECT_EQ(form->AlarmSounding(), 0);
        EXPECT_TRUE(desktop.beeps.empty());
    }
}

// A preview of a sound without audio ends; it never loops.
TEST_F(AlarmUnplayableTest, APreviewOfASoundWithoutAudioEndsAndNeverLoops) {
    const std::string sound = programFile("empty.wav");
    alarmDevice.lengths[sound] = 0;
    start("12:00:00", "07:30", sound, true, true);
    form->Changerdepeau1.onClick();
    form->Image10.onClick();
    ASSERT_EQ(form->AlarmSounding(), 1);
    alarmDevice.finish();
    runFor(5);
    EXPECT_EQ(alarmDevice.plays, 1);
    EXPECT_EQ(form->AlarmSounding(), 0);
}

}  // namespace
}  // namespace dorvane::testing
