// The sound device port's contract, one typed suite for every adapter: the fake of
// tests/support, GStreamer on Linux, MCI on Windows. What the players of the core rely on:
// open() tells a good file from a bad one and leaves nothing open on failure, a playing
// sound moves on, a play with a notice ends with exactly one, stop() aborts it, rewind()
// goes back to the start, and the loop (kept across opens) plays on without a notice.
// A binary instantiates
//   INSTANTIATE_TYPED_TEST_SUITE_P(Name, MediaDeviceContract, ::testing::Types<Harness...>,
//                                  HarnessName);
// A harness is default-constructible, made on the thread that serves the notices, and offers
//   static constexpr const char* kName;       the name of the adapter in the test names
//   static constexpr bool kPlaysInRealTime;   whether a play moves on by itself and ends
//   MediaDevice& device();                    the adapter under test
//   std::string sound();        a file of a short sound (0.4 to 1 s) that opens and plays
//   std::string missing();      a path where there is no file
//   std::string corrupt();      a file named as a sound whose bytes hold none
//   bool serveUntil(const std::function<bool()>& done, std::chrono::milliseconds limit);
//       serves the notices as the UI thread's event loop does, until done() holds (true) or
//       the time is up (false)
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ports/media_device.h"
#include "support/contract/harness_name.h"

namespace dorvane::testing {

// Why a case is left out for a device that does not play in real time.
inline constexpr const char* kNoRealTime =
    "this device never plays by itself: its sound moves and ends only when a test says so";

template <typename Harness>
class MediaDeviceContract : public ::testing::Test {
  protected:
    // Before the device, so that the handler's list outlives it.
    std::vector<NotifyReason> notices;
    Harness harness;
    MediaDevice& device = harness.device();

    void SetUp() override {
        device.setNotifyHandler([this](NotifyReason reason) { notices.push_back(reason); });
    }
    bool serveUntil(const std::function<bool()>& done,
                    std::chrono::milliseconds limit = std::chrono::seconds(5)) {
        return harness.serveUntil(done, limit);
    }
    void serveFor(std::chrono::milliseconds time) {
        harness.serveUntil([] { return false; }, time);
    }
    bool waitForNotice() {
        return serveUntil([this] { return !notices.empty(); });
    }
};

TYPED_TEST_SUITE_P(MediaDeviceContract);

TYPED_TEST_P(MediaDeviceContract, OpenedFileIsOpenAtItsStartUntilClosed) {
    MediaDevice& device = this->device;
    const std::string sound = this->harness.sound();
    ASSERT_EQ(device.open(sound), "");
    EXPECT_TRUE(device.isOpen());
    EXPECT_FALSE(device.isPlaying());
    EXPECT_EQ(device.position(), 0);
    EXPECT_GT(device.length(), 0);

    device.close();
    EXPECT_FALSE(device.isOpen());
    EXPECT_FALSE(device.isPlaying());

    ASSERT_EQ(device.open(sound), "") << "a closed device opens again";
    EXPECT_TRUE(device.isOpen());
}

// The clock falls back to another sound when its own cannot be opened: the failure is told,
// the file opened before is let go, and the device opens the next file.
TYPED_TEST_P(MediaDeviceContract, FileThatCannotBeOpenedGivesAnErrorAndLeavesNothingOpen) {
    MediaDevice& device = this->device;
    const struct {
        const char* what;
        std::string path;
    } cases[] = {
        {"missing", this->harness.missing()},
        {"corrupt", this->harness.corrupt()},
    };
    const std::string sound = this->harness.sound();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(device.open(sound), "");
        EXPECT_NE(device.open(c.path), "");
        EXPECT_FALSE(device.isOpen());
        EXPECT_FALSE(device.isPlaying());
        EXPECT_EQ(device.open(sound), "") << "the device opens the next file";
        EXPECT_TRUE(device.isOpen());
        device.close();
    }
}

// The position is what the device's driver tells: Wine's wave driver counts what it has
// handed to the output, the whole of a short sound at once, so it is only seen to leave 0.
TYPED_TEST_P(MediaDeviceContract, PositionMovesOnWhilePlayingAndRewindGoesBackToTheStart) {
    if constexpr (!TypeParam::kPlaysInRealTime) {
        GTEST_SKIP() << kNoRealTime;
    } else {
        MediaDevice& device = this->device;
        ASSERT_EQ(device.open(this->harness.sound()), "");
        const std::int32_t length = device.length();
        ASSERT_GT(length, 0);
        device.play(false);
        EXPECT_TRUE(device.isPlaying());
        ASSERT_TRUE(this->serveUntil([&] { return device.position() > 0; }));
        EXPECT_LE(device.position(), length);
        EXPECT_TRUE(device.isPlaying());

        device.rewind();
        EXPECT_EQ(device.position(), 0);
        // Rewound in the middle of a play, the sound plays again to its end.
        device.play(true);
        ASSERT_TRUE(this->waitForNotice());
        EXPECT_EQ(this->notices, std::vector<NotifyReason>{NotifyReason::Successful});
        EXPECT_EQ(device.position(), length);
    }
}

TYPED_TEST_P(MediaDeviceContract, PlayWithANoticeEndsWithOneSuccessfulAtTheEnd) {
    if constexpr (!TypeParam::kPlaysInRealTime) {
        GTEST_SKIP() << kNoRealTime;
    } else {
        MediaDevice& device = this->device;
        ASSERT_EQ(device.open(this->harness.sound()), "");
        device.play(true);
        EXPECT_TRUE(this->notices.empty()) << "the notice comes later, never inside play()";
        ASSERT_TRUE(this->waitForNotice());
        EXPECT_EQ(this->notices, std::vector<NotifyReason>{NotifyReason::Successful});
        EXPECT_FALSE(device.isPlaying());
        EXPECT_TRUE(device.isOpen()) << "the file stays open after its end";
        // The player rewinds before the next play when the position has reached the length.
        EXPECT_EQ(device.position(), device.length());
        this->serveFor(std::chrono::milliseconds(300));
        EXPECT_EQ(this->notices.size(), 1u) << "one notice for one play";

        device.rewind();
        EXPECT_EQ(device.position(), 0);
    }
}

TYPED_TEST_P(MediaDeviceContract, StopDeliversThePendingNoticeAsAborted) {
    MediaDevice& device = this->device;
    ASSERT_EQ(device.open(this->harness.sound()), "");
    device.play(true);
    this->serveFor(std::chrono::milliseconds(100));
    device.stop();
    EXPECT_FALSE(device.isPlaying());
    EXPECT_TRUE(this->notices.empty()) << "the notice comes later, never inside stop()";
    ASSERT_TRUE(this->waitForNotice());
    // Past the time the sound would have ended: nothing more comes.
    this->serveFor(std::chrono::seconds(1));
    EXPECT_EQ(this->notices, std::vector<NotifyReason>{NotifyReason::Aborted});
    EXPECT_FALSE(device.isPlaying());

    device.stop();
    this->serveFor(std::chrono::milliseconds(100));
    EXPECT_EQ(this->notices.size(), 1u) << "a stop with no notice pending tells nothing";
}

// The alarm sets the loop once and opens its sound afterwards, maybe several times.
TYPED_TEST_P(MediaDeviceContract, LoopIsKeptAcrossOpensAndPlaysOnWithoutANotice) {
    if constexpr (!TypeParam::kPlaysInRealTime) {
        GTEST_SKIP() << kNoRealTime;
    } else {
        MediaDevice& device = this->device;
        const std::string sound = this->harness.sound();
        device.setLoop(true);
        ASSERT_EQ(device.open(sound), "");
        ASSERT_EQ(device.open(sound), "");
        const std::int32_t length = device.length();
        ASSERT_GT(length, 0);
        device.play(true);
        // Well past two ends of the sound, also where a pass takes longer than the sound (under
        // Wine a pass of a short wave lasts half as long again): a loop that ends at its
        // second end, not only one that ends at its first, is seen.
        this->serveFor(std::chrono::milliseconds(4 * length + 600));
        EXPECT_TRUE(this->notices.empty());
        EXPECT_TRUE(device.isPlaying());
        device.stop();
        ASSERT_TRUE(this->waitForNotice());
        EXPECT_EQ(this->notices, std::vector<NotifyReason>{NotifyReason::Aborted});
    }
}

REGISTER_TYPED_TEST_SUITE_P(MediaDeviceContract, OpenedFileIsOpenAtItsStartUntilClosed,
                            FileThatCannotBeOpenedGivesAnErrorAndLeavesNothingOpen,
                            PositionMovesOnWhilePlayingAndRewindGoesBackToTheStart,
                            PlayWithANoticeEndsWithOneSuccessfulAtTheEnd,
                            StopDeliversThePendingNoticeAsAborted,
                            LoopIsKeptAcrossOpensAndPlaysOnWithoutANotice);

}  // namespace dorvane::testing
