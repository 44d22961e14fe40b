// The settings key in the registry: the port contract, and the stored bytes seen from outside.
#include "platform/win32/registry_settings_key.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "platform/win32/text_encoding.h"
#include "support/contract/settings_key_contract.h"
#include "win32/win32_test_support.h"

namespace dorvane {
namespace {

using win32test::ScratchKey;

// Sets a value as another program would, through the ANSI calls.
void SetRaw(const std::string& subkey, const std::string& name, DWORD type,
            const std::string& bytes) {
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, subkey.c_str(), 0, KEY_SET_VALUE, &key),
              ERROR_SUCCESS);
    EXPECT_EQ(
        RegSetValueExA(key, name.c_str(), 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                       static_cast<DWORD>(bytes.size())),
        ERROR_SUCCESS);
    RegCloseKey(key);
}

struct RegistryHarness {
    static constexpr const char* kName = "Registry";
    static constexpr bool kHasExpandText = true;
    ScratchKey scratch{"contract"};
    RegistrySettingsKey first{scratch.path()};
    RegistrySettingsKey second{scratch.path()};

    SettingsKey& key() { return first; }
    SettingsKey& another() { return second; }
    void storeOtherType(const std::string& name) {
        const DWORD number = 42;
        SetRaw(scratch.path(), *Utf8ToCodePage1252(name), REG_DWORD,
               std::string(reinterpret_cast<const char*>(&number), sizeof number));
    }
    void storeExpandText(const std::string& name, const std::string& text) {
        SetRaw(scratch.path(), *Utf8ToCodePage1252(name), REG_EXPAND_SZ,
               *Utf8ToCodePage1252(text) + '\0');
    }
    // The registry holds the clock's texts in code page 1252, which has no Japanese.
    std::pair<std::string, std::string> refusedValue() { return {"Son", "C:\\時計\\réveil.wav"}; }
};

}  // namespace

namespace testing {
INSTANTIATE_TYPED_TEST_SUITE_P(Windows, SettingsKeyContract, ::testing::Types<RegistryHarness>,
                               HarnessName);
}  // namespace testing

namespace {

TEST(RegistrySettingsKeyTest, DefaultKeyIsTheClocksOwn) {
    EXPECT_EQ(RegistrySettingsKey().subkey(), "Software\\Meltrin\\Dorvane");
}

// What another program sees: reg.exe's export of the key holds "é" as the character U+00E9
// (the byte 0xE9 of code page 1252, stored through the ANSI calls), in names and texts.
TEST(RegistrySettingsKeyTest, RegExportShowsTheWindows1252Letters) {
    ScratchKey scratch("export");
    win32test::TempFolder folder;
    RegistrySettingsKey key(scratch.path());
    ASSERT_TRUE(key.create());
    ASSERT_TRUE(key.writeAll({{"Alarme", "Activée"}, {"Décalage", "-1"}, {"Bouton", "Masqué"}}));
    key.close();

    const std::string file = folder.file("export.reg");
    ASSERT_EQ(win32test::RunAndWait("reg.exe export \"HKCU\\" + scratch.path() + "\" \"" + file +
                                    "\" /y"),
              0);
    const std::string exported = win32test::ReadBytes(file);
    ASSERT_GE(exported.size(), 2u);
    ASSERT_EQ(exported.substr(0, 2), "\xff\xfe") << "reg.exe exports UTF-16LE";
    const auto utf16 = [](const std::string& bytes) {
        std::string wide;
        for (const char c : bytes) wide += std::string{c, '\0'};
        return wide;
    };
    EXPECT_NE(exported.find(utf16("\"Alarme\"=\"Activ\xe9"
                                  "e\"")),
              std::string::npos);
    EXPECT_NE(exported.find(utf16("\"D\xe9"
                                  "calage\"=\"-1\"")),
              std::string::npos);
    EXPECT_NE(exported.find(utf16("\"Bouton\"=\"Masqu\xe9\"")), std::string::npos);

    // The same bytes through the ANSI call, and the same letter through the wide one.
    HKEY raw = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, scratch.path().c_str(), 0, KEY_READ, &raw),
              ERROR_SUCCESS);
    char bytes[32] = {};
    DWORD size = sizeof bytes;
    DWORD type = 0;
    EXPECT_EQ(
        RegQueryValueExA(raw, "Alarme", nullptr, &type, reinterpret_cast<BYTE*>(bytes), &size),
        ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(std::string(bytes, size), std::string("Activ\xe9"
                                                    "e\0",
                                                    8));
    wchar_t wide[32] = {};
    size = sizeof wide;
    EXPECT_EQ(RegQueryValueExW(raw, L"D\u00e9calage", nullptr, &type, reinterpret_cast<BYTE*>(wide),
                               &size),
              ERROR_SUCCESS);
    EXPECT_EQ(std::wstring(wide), L"-1");
    RegCloseKey(raw);
}

// A batch the registry refuses half-way (a value name longer than it allows) leaves every
// value as it was: texts, other types, and values that were not there.
TEST(RegistrySettingsKeyTest, BatchRefusedHalfWayPutsBackWhatItSet) {
    ScratchKey scratch("batch");
    RegistrySettingsKey key(scratch.path());
    ASSERT_TRUE(key.create());
    ASSERT_TRUE(key.write("Alarme", "Désactivée"));
    const DWORD number = 7;
    SetRaw(scratch.path(), "Haut", REG_DWORD,
           std::string(reinterpret_cast<const char*>(&number), sizeof number));
    const std::string tooLong(17000, 'n');
    EXPECT_FALSE(key.writeAll({{"Alarme", "Activée"},
                               {"Haut", "-35"},
                               {"Heure", "07"},
                               {tooLong, "x"},
                               {"Minutes", "05"}}));
    EXPECT_EQ(key.query("Alarme").data, "Désactivée");
    EXPECT_EQ(key.query("Haut").status, StoredValue::Status::OtherType);
    EXPECT_EQ(key.query("Heure").status, StoredValue::Status::Missing);
    EXPECT_EQ(key.query("Minutes").status, StoredValue::Status::Missing);
    DWORD stored = 0;
    DWORD size = sizeof stored;
    EXPECT_EQ(RegGetValueA(HKEY_CURRENT_USER, scratch.path().c_str(), "Haut", RRF_RT_REG_DWORD,
                           nullptr, &stored, &size),
              ERROR_SUCCESS);
    EXPECT_EQ(stored, number);
}

// Data a program of another kind may leave under a setting's name.
TEST(RegistrySettingsKeyTest, ValuesOfOtherFormsReadAsTheClockExpects) {
    using Status = StoredValue::Status;
    struct Case {
        const char* what;
        DWORD type;
        std::string bytes;
        Status status;
        std::string text;
    };
    const Case cases[] = {
        {"a text without its zero byte", REG_SZ, "Libre", Status::Text, "Libre"},
        {"a text of no bytes at all", REG_SZ, "", Status::Text, ""},
        {"binary data of no bytes", REG_BINARY, "", Status::Text, ""},
        {"binary data", REG_BINARY, "\x01\x02", Status::OtherType, ""},
        {"a list of texts", REG_MULTI_SZ, std::string("a\0b\0\0", 5), Status::OtherType, ""},
        {"a text with the bytes 0x80 and 0xFF", REG_SZ, std::string("\x80\xff\0", 3), Status::Text,
         "€ÿ"},
    };
    for (const Case& c : cases) {
        ScratchKey scratch("forms");
        RegistrySettingsKey key(scratch.path());
        ASSERT_TRUE(key.create());
        SetRaw(scratch.path(), "Valeur", c.type, c.bytes);
        const StoredValue value = key.query("Valeur");
        EXPECT_EQ(value.status, c.status) << c.what;
        EXPECT_EQ(value.data, c.text) << c.what;
    }
}

}  // namespace
}  // namespace dorvane
