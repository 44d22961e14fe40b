// The ends of MP3 plays on the MCI sound device. Drivers differ in the notices they post:
// Wine's MP3 driver names device 0 in them, the wave driver the real id. Whatever it says,
// the end of a play must reach the handler once, as the core needs it (position at the
// length), and a loop must go on past the end of the file.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/win32/mci_media_device.h"
#include "win32/win32_test_support.h"

namespace dorvane {
namespace {

using namespace std::chrono_literals;
using win32test::PumpFor;
using win32test::PumpUntil;

class MciMp3NoticeTest : public ::testing::Test {
  protected:
    win32test::TempFolder folder;
    std::string mp3 = folder.file("Zoë\\alarme.mp3");
    MciMediaDevice device;
    std::vector<NotifyReason> notices;
    std::int32_t positionAtNotice = -1;

    void SetUp() override {
        const std::string bundled =
            win32test::WindowsPathOf(DORVANE_ASSETS_DIR "/sounds/alarm.mp3");
        ASSERT_TRUE(win32test::WriteBytes(mp3, win32test::ReadBytes(bundled))) << bundled;
        device.setNotifyHandler([this](NotifyReason reason) {
            notices.push_back(reason);
            positionAtNotice = device.position();
        });
    }
    // The bundled alarm lasts about 4 s; its end is waited for with a margin.
    bool waitForNotices(std::size_t count) {
        return PumpUntil([&] { return notices.size() >= count; },
                         std::chrono::milliseconds(device.length() + 3000));
    }
};

// The preview of an MP3: it ends with one notice, Successful, the position at its length (the
// core frees the player only then), and the next play from the start is heard again.
TEST_F(MciMp3NoticeTest, PlayToTheEndNotifiesSuccessOnceAndPlaysAgain) {
    ASSERT_EQ(device.open(mp3), "");
    const std::int32_t length = device.length();
    ASSERT_GT(length, 1000);
    for (int pass = 1; pass <= 2; ++pass) {
        if (pass == 2) device.rewind();
        device.play(true);
        ASSERT_TRUE(waitForNotices(static_cast<std::size_t>(pass)))
            << "pass " << pass << ": no notice within " << length + 3000
            << " ms of the play (position " << device.position() << " of " << length << ")";
        EXPECT_EQ(notices.back(), NotifyReason::Successful) << "pass " << pass;
        EXPECT_GE(positionAtNotice, length) << "pass " << pass;
        EXPECT_FALSE(device.isPlaying()) << "pass " << pass;
        PumpFor(300ms);
        EXPECT_EQ(notices.size(), static_cast<std::size_t>(pass)) << "one notice per play";
    }
}

// The looped MP3 goes on through its end: playing, its position moving on from the start of
// the next pass, no notice, until stopped.
TEST_F(MciMp3NoticeTest, LoopGoesOnPastTheEndUntilStopped) {
    ASSERT_EQ(device.open(mp3), "");
    const std::int32_t length = device.length();
    device.setLoop(true);
    device.play(true);
    // Into the second pass: well past the first end.
    PumpFor(std::chrono::milliseconds(length + 1500));
    EXPECT_TRUE(notices.empty());
    EXPECT_TRUE(device.isPlaying()) << "position " << device.position() << " of " << length;
    const std::int32_t before = device.position();
    PumpFor(500ms);
    const std::int32_t after = device.position();
    EXPECT_LT(before, length - 200) << "the second pass did not start from the beginning";
    EXPECT_GT(after, before) << "the second pass stands still";
    device.stop();
    ASSERT_TRUE(waitForNotices(1));
    EXPECT_EQ(notices, std::vector<NotifyReason>{NotifyReason::Aborted});
}

}  // namespace
}  // namespace dorvane
