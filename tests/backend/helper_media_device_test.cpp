// The sound helper's life: a helper that dies mid-play, and a helper let go once nothing
// plays or is due, each replaced by a new one at the next sound, the devices' state kept.
#include "platform/linux/helper_media_device.h"

#include <gtest/gtest.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include "backend/sound_helper_fixture.h"
#include "support/temp_dir.h"

namespace dorvane {
namespace {

using namespace std::chrono_literals;
using testing::TempDir;

// True once no process of that pid is left, not even a zombie waiting to be reaped.
bool Gone(pid_t pid) {
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

class HelperMediaDeviceTest : public ::testing::Test {
  protected:
    TempDir dir;
    std::string tone = dir.file("tone.wav");
    SoundLibrary library{DORVANE_SOUND_MODULE};
    SoundHelper helper{library, test::TestHelperOptions()};
    std::vector<NotifyReason> notices;

    void SetUp() override { test::WriteFile(tone, test::ToneWave(1500)); }
    void watch(MediaDevice& device) {
        device.setNotifyHandler([this](NotifyReason reason) { notices.push_back(reason); });
    }
    bool serveUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s) {
        return test::ServeHelperUntil(helper, done, limit);
    }
    void serveFor(std::chrono::milliseconds time) {
        test::ServeHelperUntil(
            helper, [] { return false; }, time);
    }
};

// A decoder that crashes takes the helper down, not the clock: the play's notice comes as
// Failure, the device plays nothing, and the next play starts a new helper that opens the
// same file again and plays it to its end.
TEST_F(HelperMediaDeviceTest, AHelperKilledMidPlayFailsThePlayAndTheNextPlayGetsANewOne) {
    HelperMediaDevice alarm(helper);
    HelperMediaDevice click(helper);  // shares the helper
    watch(alarm);
    alarm.setLoop(false);
    ASSERT_EQ(alarm.open(tone), "");
    ASSERT_EQ(click.open(tone), "");
    const pid_t first = helper.pid();
    ASSERT_GT(first, 0);
    alarm.play(true);
    ASSERT_TRUE(serveUntil([&] { return alarm.position() > 100; }));

    ASSERT_EQ(::kill(first, SIGKILL), 0);
    ASSERT_TRUE(serveUntil([&] { return !notices.empty(); }));
    serveFor(300ms);
    EXPECT_EQ(notices, std::vector<NotifyReason>{NotifyReason::Failure});
    EXPECT_FALSE(alarm.isPlaying());
    EXPECT_TRUE(alarm.isOpen()) << "the file stays open in the clock";
    EXPECT_EQ(helper.pid(), 0) << "nothing started again before a sound is wanted";
    EXPECT_TRUE(serveUntil([&] { return Gone(first); }, 2s)) << "the dead helper is reaped";

    notices.clear();
    alarm.rewind();
    alarm.play(true);
    const pid_t second = helper.pid();
    EXPECT_GT(second, 0);
    EXPECT_NE(second, first);
    EXPECT_TRUE(alarm.isPlaying());
    ASSERT_TRUE(serveUntil([&] { return !notices.empty(); }));
    EXPECT_EQ(notices, std::vector<NotifyReason>{NotifyReason::Successful});
    EXPECT_EQ(alarm.position(), alarm.length());
    EXPECT_GT(alarm.length(), 1400);
    // The other device of the dead helper is open in the new one at the next command.
    click.play(false);
    EXPECT_TRUE(click.isPlaying());
    EXPECT_EQ(helper.pid(), second);
}

// The helper goes once nothing plays and nothing is due for its quiet time: not while a
// sound plays (with or without a notice) or a file is prepared ahead. The device's file, loop
// and handler stay with the clock, and a later play opens the file again in a new helper.
TEST_F(HelperMediaDeviceTest, TheHelperIsLetGoWhenQuietAndALaterPlayOpensTheFileAgain) {
    helper.setQuietTime(300);
    HelperMediaDevice device(helper);
    watch(device);
    ASSERT_EQ(device.open(tone), "");
    const std::int32_t length = device.length();
    ASSERT_GT(length, 1400);
    const pid_t first = helper.pid();

    // A play without a notice: the helper stays to its end, then goes.
    device.play(false);
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(serveUntil([&] { return helper.pid() == 0; }));
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(length));
    EXPECT_TRUE(serveUntil([&] { return Gone(first); }, 2s)) << "the helper ended and was reaped";
    EXPECT_TRUE(device.isOpen());
    EXPECT_FALSE(device.isPlaying());
    EXPECT_EQ(device.position(), length) << "what was last read, no helper started for it";
    EXPECT_EQ(device.length(), length);
    EXPECT_EQ(helper.pid(), 0);

    // A file prepared ahead keeps the helper, which has opened the device's file again.
    device.prepare(tone);
    const pid_t kept = helper.pid();
    ASSERT_GT(kept, 0);
    EXPECT_EQ(device.length(), length) << "told by the new helper";
    EXPECT_EQ(device.position(), 0);
    serveFor(1000ms);
    EXPECT_EQ(helper.pid(), kept);
    device.prepare({});
    ASSERT_TRUE(serveUntil([&] { return helper.pid() == 0; }));

    // A later play: a new helper, the file opened again, the loop and the handler kept.
    device.setLoop(true);
    device.rewind();
    device.play(true);
    EXPECT_GT(helper.pid(), 0);
    EXPECT_TRUE(device.isPlaying());
    serveFor(std::chrono::milliseconds(2 * length));
    EXPECT_TRUE(notices.empty()) << "looped, a play ends with no notice";
    EXPECT_TRUE(device.isPlaying());
    device.stop();
    ASSERT_TRUE(serveUntil([&] { return !notices.empty(); }));
    EXPECT_EQ(notices, std::vector<NotifyReason>{NotifyReason::Aborted});
    ASSERT_TRUE(serveUntil([&] { return helper.pid() == 0; }));

    // The file gone meanwhile: the play fails with its notice.
    notices.clear();
    ASSERT_EQ(::unlink(tone.c_str()), 0);
    device.play(true);
    ASSERT_TRUE(serveUntil([&] { return !notices.empty(); }));
    EXPECT_EQ(notices, std::vector<NotifyReason>{NotifyReason::Failure});
}

}  // namespace
}  // namespace dorvane
