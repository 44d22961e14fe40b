// MediaPlayer over a sound device: what needs a device, how an open fails,
// the one-shot notice request, AutoRewind, and the notices.
#include "alarm/media_player.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/fake_media_device.h"

namespace dorvane {
namespace {

using testing::FakeMediaDevice;

// The device's log: the commands that reached it.
using Log = std::vector<std::string>;

// Commands that need an open device throw MediaError, while the two queries answer "not playing"
// and position 0. The empty log shows that the check comes before anything is sent to the device.
TEST(MediaPlayerTest, WithoutADeviceCommandsFailAndSendNothing) {
    FakeMediaDevice device;
    // The last argument is AutoRewind, here off.
    MediaPlayer player("MediaPlayer1", device, false);
    const std::vector<std::pair<const char*, std::function<void()>>> needDevice = {
        {"Play", [&] { player.Play(); }},
        {"Stop", [&] { player.Stop(); }},
        {"Rewind", [&] { player.Rewind(); }},
        {"Length", [&] { player.Length(); }},
    };
    for (const auto& [name, command] : needDevice) {
        SCOPED_TRACE(name);
        try {
            command();
            // Reached when the command returned without throwing. ADD_FAILURE records the failure
            // and goes on, so the remaining commands are still tried.
            ADD_FAILURE() << "no error";
        } catch (const MediaError& e) {
            EXPECT_STREQ(e.what(), "No MCI device open");
        }
    }
    EXPECT_FALSE(player.Playing());
    EXPECT_EQ(player.Position(), 0);
    EXPECT_EQ(device.log, Log{});
}

TEST(MediaPlayerTest, OpenFailureCarriesTheDeviceTextAndLeavesTheOldDeviceClosed) {
    FakeMediaDevice device;
    MediaPlayer player("MediaPlayer1", device, false);
    player.FileName = "/sounds/good.wav";
    player.Open();
    player.Play();
    ASSERT_TRUE(player.Playing());

    // Makes the fake refuse this path with this text, which the player must pass on unchanged in
    // its MediaError.
    device.openErrors["/sounds/bad.xyz"] = "Could not determine type of stream.";
    player.FileName = "/sounds/bad.xyz";
    try {
        player.Open();
        ADD_FAILURE() << "no error";
    } catch (const MediaError& e) {
        EXPECT_STREQ(e.what(), "Could not determine type of stream.");
    }
    // The good sound was closed before the bad one was tried, so a failed open leaves nothing to
    // fall back on, and Stop fails as it does on a player that was never opened.
    EXPECT_FALSE(device.isOpen());
    EXPECT_FALSE(player.Playing());
    EXPECT_THROW(player.Stop(), MediaError);
}

// A device that fails every open without saying why.
class MuteFailingDevice final : public MediaDevice {
  public:
    void getReady() override {}
    void prepare(const std::string&) override {}
    // An empty text together with isOpen() staying false is a failure without a reason, so the
    // player has to supply the message itself.
    std::string open(const std::string&) override { return {}; }
    void close() override {}
    bool isOpen() const override { return false; }
    void play(bool) override {}
    void stop() override {}
    void rewind() override {}
    bool isPlaying() override { return false; }
    std::int32_t position() override { return 0; }
    std::int32_t length() override { return 0; }
    void setLoop(bool) override {}
    void setNotifyHandler(std::function<void(NotifyReason)>) override {}
};

TEST(MediaPlayerTest, OpenFailureWithoutATextSaysUnknownErrorCode) {
    MuteFailingDevice device;
    MediaPlayer player("MediaPlayer1", device, false);
    player.FileName = "/sounds/a.wav";
    try {
        player.Open();
        ADD_FAILURE() << "no error";
    } catch (const MediaError& e) {
        EXPECT_STREQ(e.what(), "Unknown error code");
    }
}

// Opening the same file again is not skipped: the device is closed and opened anew. The first Open
// finds nothing open and closes nothing, hence one close for two opens.
TEST(MediaPlayerTest, OpenClosesTheOpenDeviceFirstAndStartsAtTheBeginning) {
    FakeMediaDevice device;
    MediaPlayer player("MediaPlayer2", device, true);
    player.FileName = "/p/bip.mp3";
    player.Open();
    // Moves away from the start, so that the 0 read after the second Open shows a real reset.
    device.positionMs = 300;
    player.Open();
    EXPECT_EQ(device.closes, 1);
    EXPECT_EQ(device.opens, (Log{"/p/bip.mp3", "/p/bip.mp3"}));
    EXPECT_EQ(player.Position(), 0);
}

// The one-shot notice request: steps run on an open device, then the log of plays.
struct NotifyCase {
    const char* name;
    // Run in order on a fresh player whose file is already open, so an "open" step is a second
    // Open.
    std::vector<std::string> steps;
    Log plays;  // "play notify" or "play", in order
};

// SetNotify shapes the next command that uses it up, after which the default, asking for a notice,
// is back. With "off", "play", "play" the log reads "play" and then "play notify"; with "off",
// "stop", "play" the Stop has spent the request and the play is logged as "play notify".
TEST(MediaPlayerTest, TheNoticeRequestIsUsedUpByTheNextOpenClosePlayOrStop) {
    const std::vector<NotifyCase> cases = {
        {"Play asks for a notice by default", {"play", "play"}, {"play notify", "play notify"}},
        {"a request off shapes one play", {"off", "play", "play"}, {"play", "play notify"}},
        {"a request on shapes one play", {"on", "play", "play"}, {"play notify", "play notify"}},
        {"the last request counts", {"on", "off", "play"}, {"play"}},
        {"Stop uses the request up", {"off", "stop", "play"}, {"play notify"}},
        {"Open uses the request up", {"off", "open", "play"}, {"play notify"}},
        {"Rewind ignores it", {"off", "rewind", "play"}, {"play"}},
        {"queries ignore it", {"off", "mode", "position", "length", "play"}, {"play"}},
        {"a failed Play still uses it", {"off", "fail-play", "play"}, {"play", "play notify"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeMediaDevice device;
        MediaPlayer player("MediaPlayer1", device, false);
        player.FileName = "/s/a.wav";
        player.Open();
        for (const auto& step : c.steps) {
            // Set again at each step, so the refusal covers the "fail-play" step alone and a later
            // "play" goes through.
            device.playFails = step == "fail-play";
            if (step == "on") player.SetNotify(true);
            if (step == "off") player.SetNotify(false);
            if (step == "play" || step == "fail-play") player.Play();
            if (step == "stop") player.Stop();
            if (step == "open") player.Open();
            if (step == "rewind") player.Rewind();
            if (step == "mode") player.Playing();
            if (step == "position") player.Position();
            if (step == "length") player.Length();
        }
        Log plays;
        for (const auto& entry : device.log) {
            // rfind with position 0 tests the start of the entry: it keeps both "play" and "play
            // notify" and drops the other commands.
            if (entry.rfind("play", 0) == 0) plays.push_back(entry);
        }
        EXPECT_EQ(plays, c.plays);
    }
}

TEST(MediaPlayerTest, AutoRewindRewindsOnlyAtTheEnd) {
    struct Case {
        bool autoRewind;
        std::int32_t position;
        bool rewinds;
    };
    // With a length of 5000, positions 5000 and 6000 count as the end and 4999 does not; without
    // AutoRewind even 5000 is left alone.
    const Case cases[] = {
        {true, 5000, true}, {true, 6000, true},   {true, 4999, false},
        {true, 0, false},   {false, 5000, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.position) + (c.autoRewind ? " auto" : " manual"));
        FakeMediaDevice device;
        device.defaultLength = 5000;
        MediaPlayer player("p", device, c.autoRewind);
        player.FileName = "/s/a.wav";
        player.Open();
        // Set after Open, which puts the position back to 0.
        device.positionMs = c.position;
        // Drops what Open logged, so the log holds just what Play sent.
        device.log.clear();
        player.Play();
        // The order matters: the rewind has to reach the device before the play.
        const Log expected = c.rewinds ? Log{"rewind", "play notify"} : Log{"play notify"};
        EXPECT_EQ(device.log, expected);
    }
}

// MediaError is for a missing device. When an open device refuses to play or stop, the caller
// learns of it through Playing() and not through an exception.
TEST(MediaPlayerTest, PlayAndStopFailuresOfTheDeviceAreNotReported) {
    FakeMediaDevice device;
    device.playFails = true;
    device.stopFails = true;
    MediaPlayer player("p", device, false);
    player.FileName = "/s/a.wav";
    player.Open();
    EXPECT_NO_THROW(player.Play());
    EXPECT_FALSE(player.Playing());
    EXPECT_NO_THROW(player.Stop());
}

TEST(MediaPlayerTest, EveryNoticeReachesOnNotifyWithItsReason) {
    FakeMediaDevice device;
    MediaPlayer player("p", device, false);
    std::vector<NotifyReason> seen;
    player.OnNotify = [&](NotifyReason r) { seen.push_back(r); };
    player.FileName = "/s/a.wav";
    player.Open();
    player.Play();
    player.Stop();  // the play's notice comes as aborted
    player.Play();
    // finish() ends the sound, but the notice waits in the fake's queue until deliver() hands it
    // over; without that call the second reason would be missing below.
    device.finish();
    device.deliver();
    EXPECT_EQ(seen, (std::vector<NotifyReason>{NotifyReason::Aborted, NotifyReason::Successful}));

    // A play without a notice request brings none.
    player.SetNotify(false);
    // The sound stands at its end and AutoRewind is off, so it must be rewound by hand. Rewind
    // does not use up the request made just before.
    player.Rewind();
    player.Play();
    device.finish();
    device.deliver();
    EXPECT_EQ(seen.size(), 2u);
}

TEST(MediaPlayerTest, ADestroyedPlayerClosesItsDeviceAndHearsNoMoreNotices) {
    // Declared outside the inner block so that it outlives the player and can still be examined.
    FakeMediaDevice device;
    {
        MediaPlayer player("p", device, false);
        player.OnNotify = [](NotifyReason) { ADD_FAILURE() << "notice after destruction"; };
        player.FileName = "/s/a.wav";
        player.Open();
        player.Play();
    }
    EXPECT_FALSE(device.isOpen());
    // Hands over whatever is still queued. The player held OnNotify, so the device must no longer
    // call into it.
    device.deliver();
}

}  // namespace
}  // namespace dorvane
