// The settings store: what a read gives back, and how every failure is
// answered with one beep and one warning box.
#include "settings/settings_store.h"

#include <gtest/gtest.h>

#include <string>

#include "support/fakes.h"

namespace dorvane::testing {
namespace {

using Status = StoredValue::Status;

// Both helpers pass the same three fakes, so one call's stored value, beep and box can be checked
// together. Each test gets a fresh set, with nothing left over from another test.
class SettingsStoreTest : public ::testing::Test {
  protected:
    std::string read(const std::string& name) { return ReadSetting(key, desktop, dialogs, name); }
    void write(const std::string& name, const std::string& value) {
        WriteSetting(key, desktop, dialogs, name, value);
    }
    FakeSettingsKey key;
    FakeDesktop desktop;
    FakeDialogs dialogs;
};

// The caption, the wording with its line break and the icon are spelled out, and the whole box is
// compared, so a change to any one of them fails the tests.
const ShownBox kReadBox{"Warning",
                        "Ooops ! Erreur de lecture au cours de l'utilisation de votre\r\nbase de "
                        "registre ! Merci de contacter le concepteur du logiciel.",
                        BoxIcon::Warning};
const ShownBox kWriteBox{"Warning",
                         "Ooops ! Erreur d'écriture au cours de l'utilisation de votre\r\nbase de "
                         "registre ! Merci de contacter le concepteur du logiciel.",
                         BoxIcon::Warning};

struct ReadCase {
    const char* what;
    Status status;
    std::string stored;
    std::string expected;
    bool warns;
};

TEST_F(SettingsStoreTest, ReadGivesTheStoredTextOrTheEmptyTextAndWarnsOnlyForUnreadableValues) {
    // Four kinds of value read back as the empty text: empty, never written, of another type and
    // unreadable. Only the last two warn, so the box is what tells them apart. The length 5 keeps
    // the zero byte and the "cd" after it in the stored text; a plain literal would end at "ab"
    // and prove nothing. "junk" shows that data from a failed read is not handed on.
    const ReadCase cases[] = {
        {"plain text", Status::Text, "Activée", "Activée", false},
        {"expandable text comes back unexpanded", Status::ExpandText, "%HOME%\\a.wav",
         "%HOME%\\a.wav", false},
        {"text up to its first zero byte", Status::Text, std::string("ab\0cd", 5), "ab", false},
        {"empty text", Status::Text, "", "", false},
        {"never written", Status::Missing, "", "", false},
        {"a number (REG_DWORD)", Status::OtherType, "", "", true},
        {"data that cannot be read", Status::ReadError, "junk", "", true},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one fixture, so each starts by emptying it. Otherwise the never-written
        // case would find the "Son" of the case before it, and the last case would count two beeps
        // and two boxes.
        key.values.clear();
        desktop.beeps.clear();
        dialogs.boxes.clear();
        // A missing value is set up by storing nothing at all, not by storing an entry with that
        // status.
        if (c.status != Status::Missing) key.store("Son", c.status, c.stored);

        EXPECT_EQ(read("Son"), c.expected);
        if (c.warns) {
            EXPECT_EQ(desktop.beeps, std::vector<Beep>{Beep::Default});
            EXPECT_EQ(dialogs.boxes, std::vector<ShownBox>{kReadBox});
        } else {
            EXPECT_TRUE(desktop.beeps.empty());
            EXPECT_TRUE(dialogs.boxes.empty());
        }
        EXPECT_FALSE(key.isOpen()) << "every call closes the key again";
    }
}

TEST_F(SettingsStoreTest, WordsAreComparedExactlySoACaseChangeIsAnotherWord) {
    key["Alarme"] = "activée";
    EXPECT_NE(read("Alarme"), "Activée");
}

TEST_F(SettingsStoreTest, WrittenTextsReadBackUnchanged) {
    write("Haut", "-50");
    write("Son", "");
    write("Couleur", "Grenadine");
    EXPECT_EQ(read("Haut"), "-50");
    EXPECT_EQ(read("Son"), "");
    // A missing value would read as the empty text too, so the status is what proves that the
    // empty text was really stored.
    EXPECT_EQ(key.values["Son"].status, Status::Text);
    EXPECT_EQ(read("Couleur"), "Grenadine");
    EXPECT_TRUE(dialogs.boxes.empty());
    // Three writes and three reads have run by now; equal counts mean none of them left the key
    // open.
    EXPECT_EQ(key.opens, key.closes);
}

TEST_F(SettingsStoreTest, WithTheKeyMissingReadsAreSilentAndEveryWriteWarnsOnce) {
    key.keyExists = false;
    EXPECT_EQ(read("Alarme"), "");
    EXPECT_EQ(read("Heure"), "");
    EXPECT_TRUE(dialogs.boxes.empty());
    EXPECT_TRUE(desktop.beeps.empty());

    write("Alarme", "Activée");
    write("Heure", "07");
    // One beep and one box for each write: a single write keeps no memory of an earlier failure,
    // unlike SettingsSave, which tells of a refused value once.
    EXPECT_EQ(desktop.beeps, (std::vector<Beep>{Beep::Default, Beep::Default}));
    EXPECT_EQ(dialogs.boxes, (std::vector<ShownBox>{kWriteBox, kWriteBox}));
    EXPECT_TRUE(key.values.empty());
}

TEST_F(SettingsStoreTest, ARefusedWriteWarnsAndLeavesTheOtherValuesAlone) {
    // The refusal goes by name, so of the two writes below only the first brings up a box.
    key.failWrite = {"Heure"};
    write("Heure", "07");
    write("Minutes", "45");
    EXPECT_EQ(dialogs.boxes, std::vector<ShownBox>{kWriteBox});
    EXPECT_EQ(key.text("Minutes"), "45");
    EXPECT_FALSE(key.has("Heure"));
}

// The result says whether the text was a number; the number itself comes back through the second
// argument, which a refused text must leave untouched.
TEST(ParseStoredInt, TakesAnOptionalMinusAndDecimalDigitsWithin32Bits) {
    struct Case {
        const char* text;
        bool ok;
        int value;
    };
    // Both ends of the 32-bit range are taken, and 2147483648, one past the upper end, is refused
    // rather than wrapped. The lowest value is written as -2147483647 - 1 because 2147483648 alone
    // does not fit in an int.
    const Case cases[] = {
        {"57", true, 57},
        {"-50", true, -50},
        {"0", true, 0},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483647 - 1},
        {"2147483648", false, 0},
        {"", false, 0},
        {"+5", false, 0},
        {" 5", false, 0},
        {"5 ", false, 0},
        {"5x", false, 0},
        {"abc", false, 0},
        {"-", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // No case expects 12345, so a parser that wrote 0 or a partial result before failing, such
        // as 5 for "5x", would be caught.
        int value = 12345;
        EXPECT_EQ(ParseStoredInt(c.text, value), c.ok);
        EXPECT_EQ(value, c.ok ? c.value : 12345);
    }
}

}  // namespace
}  // namespace dorvane::testing
