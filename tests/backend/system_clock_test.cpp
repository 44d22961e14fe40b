// The wall clock, its long date, and the process adapter.
#include "platform/linux/system_clock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "backend/helpers.h"
#include "platform/linux/instance_lock.h"
#include "platform/linux/linux_process.h"
#include "support/temp_dir.h"

namespace dorvane {
namespace {

LocalTime Date(int year, int month, int day, int weekday = 0) {
    LocalTime t;
    t.year = year;
    t.month = month;
    t.day = day;
    t.weekday = weekday;
    return t;
}

TEST(SystemClockTest, LongDateInTheCLocale) {
    test::ScopedEnv c("LC_ALL", "C");
    struct Case {
        LocalTime date;
        const char* text;
    };
    const Case cases[] = {
        {Date(2026, 12, 14), "Monday 14 December 2026"},
        {Date(2026, 1, 1), "Thursday 1 January 2026"},
        {Date(2000, 2, 29), "Tuesday 29 February 2000"},
        {Date(1999, 12, 31), "Friday 31 December 1999"},
        {Date(2038, 1, 19), "Tuesday 19 January 2038"},
        {Date(2027, 9, 5, 3), "Sunday 5 September 2027"},  // the weekday comes from the date
    };
    SystemClock clock;
    for (const Case& c : cases) EXPECT_EQ(clock.longDate(c.date), c.text);
}

TEST(SystemClockTest, UnknownLanguageFallsBackToTheCNames) {
    test::ScopedEnv unknown("LC_ALL", "xx_YY.UTF-8");
    SystemClock clock;
    EXPECT_EQ(clock.longDate(Date(2026, 12, 14)), "Monday 14 December 2026");
}

TEST(SystemClockTest, FrenchNamesInUtf8WhateverTheLocalesEncoding) {
    std::string missing;
    for (const char* name : {"fr_FR.UTF-8", "fr_FR.ISO-8859-1"}) {
        SCOPED_TRACE(name);
        test::ScopedEnv french("LC_ALL", name);
        locale_t probe = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(0));
        if (probe == static_cast<locale_t>(0)) {
            missing += std::string(" ") + name;
            continue;
        }
        freelocale(probe);
        SystemClock clock;
        EXPECT_EQ(clock.longDate(Date(2026, 12, 14)), "lundi 14 décembre 2026");
        EXPECT_EQ(clock.longDate(Date(2027, 2, 3)), "mercredi 3 février 2027");
    }
    if (!missing.empty())
        GTEST_SKIP() << "not installed (scripts/install-deps.sh adds them):" << missing;
}

TEST(SystemClockTest, NowIsOneReadingOfTheLocalWallClock) {
    test::ScopedEnv zone("TZ", "UTC");
    tzset();
    SystemClock clock;
    const time_t before = time(nullptr);
    const LocalTime t = clock.now();
    const time_t after = time(nullptr);
    tm utc{};
    gmtime_r(&before, &utc);
    tm read{};
    read.tm_year = t.year - 1900;
    read.tm_mon = t.month - 1;
    read.tm_mday = t.day;
    read.tm_hour = t.hour;
    read.tm_min = t.minute;
    read.tm_sec = t.second;
    const time_t seconds = timegm(&read);
    EXPECT_GE(seconds, before);
    EXPECT_LE(seconds, after);
    EXPECT_EQ(t.weekday, utc.tm_wday);
    EXPECT_GE(t.millisecond, 0);
    EXPECT_LE(t.millisecond, 999);
}

// libfaketime preloaded straight into the child: the faketime wrapper's named semaphores
// collide with one left behind by an earlier run whose process number came back.
constexpr const char* kFakeTimeLibrary = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1";

// Runs this test program again with only the named test, its clock faked from the instant
// `start` (seconds since the epoch) on: an offset from now, whatever the zone.
int RunFaked(long long start, const char* testName) {
    char self[4096] = {};
    if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0) return -1;
    const long long offset = start - static_cast<long long>(time(nullptr));
    test::ScopedEnv preload("LD_PRELOAD", kFakeTimeLibrary);
    test::ScopedEnv faked("FAKETIME", (offset >= 0 ? "+" : "") + std::to_string(offset));
    return test::Run({self, std::string("--gtest_filter=SystemClockTest.") + testName});
}

// Under faketime the clock must follow the faked wall clock (the end-to-end tests rely on it).
// This test runs the program itself again under faketime, with only the check below.
TEST(SystemClockTest, FollowsAFakedWallClock) {
    if (const char* expected = std::getenv("DORVANE_EXPECT_FAKED_TIME")) {
        const LocalTime t = SystemClock().now();
        char text[32];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", t.year, t.month, t.day, t.hour,
                      t.minute);
        EXPECT_EQ(std::string(text), expected);
        EXPECT_EQ(t.weekday, 1);  // a Monday
        return;
    }
    if (!test::FileExists(kFakeTimeLibrary)) GTEST_SKIP() << "libfaketime is not installed";
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "faketime's preloaded library cannot come before AddressSanitizer";
#endif
    test::ScopedEnv zone("TZ", "UTC");
    test::ScopedEnv expect("DORVANE_EXPECT_FAKED_TIME", "2026-12-14 07:29");
    test::ScopedEnv monotonic("FAKETIME_DONT_FAKE_MONOTONIC", "1");
    // The faked clock starts at the top of the minute: a loaded machine may take many
    // seconds to start the child, and its reading must still fall in that minute.
    EXPECT_EQ(RunFaked(1797233340, "FollowsAFakedWallClock"), 0);  // 2026-12-14 07:29:00 UTC
}

// The instant and the zone's offset of a reading, around both daylight-saving
// changes of Paris in 2026. Runs the program itself again under faketime.
TEST(SystemClockTest, InstantAndOffsetAcrossDaylightSavingChanges) {
    if (const char* expected = std::getenv("DORVANE_EXPECT_PARIS")) {
        // "hh:mm offset epoch": the epoch may have moved on since the start, by many
        // seconds on a loaded machine, though not past the minute (30 s after the start).
        const LocalTime t = SystemClock().now();
        char text[32];
        std::snprintf(text, sizeof text, "%02d:%02d %+d", t.hour, t.minute, t.utcOffsetSeconds);
        const std::string want(expected);
        const std::size_t cut = want.rfind(' ');
        EXPECT_EQ(std::string(text), want.substr(0, cut));
        const long long epoch = std::stoll(want.substr(cut + 1));
        EXPECT_GE(t.epochSeconds, epoch);
        EXPECT_LE(t.epochSeconds, epoch + 29);
        return;
    }
    if (!test::FileExists(kFakeTimeLibrary)) GTEST_SKIP() << "libfaketime is not installed";
    if (!test::FileExists("/usr/share/zoneinfo/Europe/Paris")) GTEST_SKIP() << "no tzdata";
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "faketime's preloaded library cannot come before AddressSanitizer";
#endif
    test::ScopedEnv zone("TZ", "Europe/Paris");
    test::ScopedEnv monotonic("FAKETIME_DONT_FAKE_MONOTONIC", "1");
    const struct {
        const char* utc;
        const char* expected;
    } cases[] = {
        {"2026-03-29 00:59:30 UTC", "01:59 +3600 1774745970"},
        {"2026-03-29 01:00:30 UTC", "03:00 +7200 1774746030"},
        {"2026-10-25 00:30:30 UTC", "02:30 +7200 1792888230"},
        {"2026-10-25 01:30:30 UTC", "02:30 +3600 1792891830"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utc);
        test::ScopedEnv expect("DORVANE_EXPECT_PARIS", c.expected);
        const std::string expected(c.expected);
        EXPECT_EQ(RunFaked(std::stoll(expected.substr(expected.rfind(' ') + 1)),
                           "InstantAndOffsetAcrossDaylightSavingChanges"),
                  0);
    }
}

TEST(LinuxProcessTest, ExecutablePathIsThisProgram) {
    LinuxProcess process([] {});
    const std::string path = process.executablePath();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.front(), '/');
    struct stat mine {};
    struct stat named {};
    ASSERT_EQ(stat("/proc/self/exe", &mine), 0);
    ASSERT_EQ(stat(path.c_str(), &named), 0) << path;
    EXPECT_EQ(mine.st_ino, named.st_ino);
    EXPECT_EQ(mine.st_dev, named.st_dev);
}

TEST(LinuxProcessTest, TerminateAsksTheEventLoopToQuit) {
    int quits = 0;
    LinuxProcess process([&quits] { ++quits; });
    process.trimWorkingSet();
    process.terminate();
    EXPECT_EQ(quits, 1);
    LinuxProcess unset{nullptr};
    unset.terminate();  // nothing to call, no crash
}

TEST(LinuxProcessTest, InstanceMarkerIsTheLock) {
    test::ScopedEnv display("DISPLAY");  // no display: the lock file has the bare name
    const std::string name = "DORVANE-process" + std::to_string(getpid());
    const LockPlaces places = DefaultLockPlaces();
    LinuxProcess process([] {});
    EXPECT_EQ(process.acquireInstanceMarker(name), InstanceMarker::Acquired);
    EXPECT_TRUE(test::FileExists(places.shared + "/" + name + ".lock"));
    EXPECT_EQ(process.acquireInstanceMarker(name), InstanceMarker::AlreadyExists);
    for (const std::string& folder : {places.runtime, places.cache, places.shared})
        std::remove((folder + "/" + name + ".lock").c_str());
}

}  // namespace
}  // namespace dorvane
