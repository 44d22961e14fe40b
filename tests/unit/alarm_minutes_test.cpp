// The alarm's pure decisions: alarm and follow-up minutes, what Apply takes
// from a time box, the chooser's starting folder.
#include "alarm/alarm_minutes.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "alarm/box_digits.h"
#include "alarm/sound_files.h"

namespace dorvane {
namespace {

// Cuts without a length check, so callers must pass four digits: "0730" gives "0", "7", "3", "0",
// and a fifth character would be dropped unseen.
ClockDigits D(const std::string& four) {
    return {four.substr(0, 1), four.substr(1, 1), four.substr(2, 1), four.substr(3, 1)};
}

TEST(AlarmMinutesTest, FollowUpMinuteCarriesOverHoursAndMidnight) {
    const struct {
        const char* alarm;
        const char* followUp;
    } cases[] = {
        {"0730", "0731"}, {"0729", "0730"}, {"0959", "1000"}, {"2359", "0000"},
        {"0000", "0001"}, {"1959", "2000"}, {"1259", "1300"}, {"2300", "2301"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alarm);
        const auto next = FollowUpMinute(D(c.alarm));
        ASSERT_TRUE(next.has_value());
        EXPECT_EQ(*next, D(c.followUp));
        // Both checks take the current minute first and the alarm second. For alarm 0730, 0731 is
        // the follow-up minute and not the alarm minute, so one tick cannot count as both.
        EXPECT_TRUE(IsFollowUpMinute(D(c.followUp), D(c.alarm)));
        EXPECT_FALSE(IsFollowUpMinute(D(c.alarm), D(c.alarm)));
        EXPECT_TRUE(IsAlarmMinute(D(c.alarm), D(c.alarm)));
        EXPECT_FALSE(IsAlarmMinute(D(c.followUp), D(c.alarm)));
    }
}

TEST(AlarmMinutesTest, EveryMinuteOfTheDayRoundTrips) {
    for (int m = 0; m < 24 * 60; ++m) {
        const ClockDigits d = DigitsOfMinute(m);
        ASSERT_EQ(MinuteOfDay(d), m);
        // The follow-up of the last minute wraps: 1439 + 1 = 1440, and 1440 % 1440 = 0, midnight.
        ASSERT_EQ(MinuteOfDay(*FollowUpMinute(d)), (m + 1) % 1440);
    }
}

// Alarm digits that are not a time 00:00..23:59 match no minute at all, neither
// as the alarm minute nor through a follow-up minute computed from them.
TEST(AlarmMinutesTest, DigitsThatAreNotATimeNeverMatchAndNeverFail) {
    // Each slot must hold exactly one digit, so "07", "", "30", "" fails although joined it reads
    // 0730. Range counts as well: 0765 would add up to 7 * 60 + 65 = 485, which is the real minute
    // 08:05.
    const ClockDigits garbage[] = {
        {"a", "7", "3", "0"}, {"0", "7", "3", " "},    {"", "", "", ""},     {"07", "", "30", ""},
        {"2", "4", "0", "0"}, {"2", "5", "0", "0"},    {"0", "7", "6", "5"}, {"9", "9", "9", "9"},
        {"-", "1", "0", "0"}, {"0", "7", "3", "\xc3"},
    };
    for (const auto& alarm : garbage) {
        SCOPED_TRACE(alarm[0] + "|" + alarm[1] + "|" + alarm[2] + "|" + alarm[3]);
        EXPECT_FALSE(MinuteOfDay(alarm).has_value());
        EXPECT_FALSE(FollowUpMinute(alarm).has_value());
        for (int m = 0; m < 24 * 60; ++m) {
            const ClockDigits now = DigitsOfMinute(m);
            ASSERT_FALSE(IsAlarmMinute(now, alarm)) << m;
            ASSERT_FALSE(IsFollowUpMinute(now, alarm)) << m;
        }
    }
}

TEST(AlarmMinutesTest, ApplyTakesTwoDigitsInRangeAndPadsOneDigit) {
    // highest is included: 23 passes for an hour, 24 does not. The value alone is not enough:
    // "007" is refused though it equals 7, and so are signs and blanks that a lenient number
    // parser would accept. The last row is two bytes long, neither of them an ASCII digit.
    const struct {
        const char* text;
        int highest;
        std::optional<std::string> taken;
    } cases[] = {
        {"07", 23, "07"},
        {"7", 23, "07"},
        {"0", 59, "00"},
        {"23", 23, "23"},
        {"59", 59, "59"},
        {"24", 23, std::nullopt},
        {"60", 59, std::nullopt},
        {"", 23, std::nullopt},
        {"ab", 23, std::nullopt},
        {"a", 59, std::nullopt},
        {"007", 59, std::nullopt},
        {" 7", 23, std::nullopt},
        {"7 ", 23, std::nullopt},
        {"-1", 23, std::nullopt},
        {"+7", 23, std::nullopt},
        {"1a", 59, std::nullopt},
        {"\xd9\xa7", 23, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        EXPECT_EQ(BoxTwoDigits(c.text, c.highest), c.taken);
    }
}

// The result runs up to and including the last "/", ready to have a name appended; a path that
// ends there comes back whole, and one without a separator gives an empty text.
TEST(AlarmMinutesTest, DirectoryPartKeepsTheLastSeparator) {
    const struct {
        const char* path;
        const char* dir;
    } cases[] = {
        {"/home/u/Music/wake.mp3", "/home/u/Music/"}, {"/wake.mp3", "/"}, {"wake.mp3", ""},
        {"/home/u/Music/", "/home/u/Music/"},         {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(DirectoryPart(c.path), c.dir);
    }
}

}  // namespace
}  // namespace dorvane
