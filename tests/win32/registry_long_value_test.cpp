// A long value already in the settings key (larger than any setting of the clock, left
// there by another program) is never deleted by a write that fails: a refused batch puts
// it back whole, and a refused single write does not touch it.
#include <gtest/gtest.h>

#include <string>

#include "platform/win32/registry_settings_key.h"
#include "win32/win32_test_support.h"

namespace dorvane {
namespace {

// The raw bytes of a value (read through the ANSI call); exists tells whether it is there.
std::string RawValue(const std::string& subkey, const char* name, bool& exists) {
    DWORD size = 0;
    exists = RegGetValueA(HKEY_CURRENT_USER, subkey.c_str(), name, RRF_RT_ANY | RRF_NOEXPAND,
                          nullptr, nullptr, &size) == ERROR_SUCCESS;
    std::string bytes(size, '\0');
    if (exists)
        RegGetValueA(HKEY_CURRENT_USER, subkey.c_str(), name, RRF_RT_ANY | RRF_NOEXPAND, nullptr,
                     bytes.data(), &size);
    bytes.resize(size);
    return bytes;
}

TEST(RegistryLongValue, AFailedWriteNeverDeletesALongValueAlreadyThere) {
    win32test::ScratchKey scratch("long");
    RegistrySettingsKey key(scratch.path());
    ASSERT_TRUE(key.create());
    // 2 MiB of text under "Son", and under "Bouton", set from outside.
    const std::string longText = std::string(2 << 20, 'a') + '\0';
    HKEY raw = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, scratch.path().c_str(), 0, KEY_SET_VALUE, &raw),
              ERROR_SUCCESS);
    for (const char* name : {"Son", "Bouton"}) {
        ASSERT_EQ(
            RegSetValueExA(raw, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(longText.data()),
                           static_cast<DWORD>(longText.size())),
            ERROR_SUCCESS);
    }
    RegCloseKey(raw);

    struct Case {
        const char* what;
        bool batch;
        std::string name, text;
    };
    const std::string tooLongName(17000, 'n');  // the registry refuses so long a name
    const Case cases[] = {
        {"a batch the registry refuses half-way", true, "Son", "C:\\a.wav"},
        {"a batch with a text code page 1252 lacks", true, "Son", "C:\\żółw.wav"},
        {"one text code page 1252 lacks", false, "Son", "C:\\żółw.wav"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.batch) {
            EXPECT_FALSE(
                key.writeAll({{"Alarme", "Activée"}, {c.name, c.text}, {tooLongName, "x"}}));
        } else {
            EXPECT_FALSE(key.write(c.name, c.text));
        }
        for (const char* name : {"Son", "Bouton"}) {
            bool exists = false;
            const std::string bytes = RawValue(scratch.path(), name, exists);
            EXPECT_TRUE(exists) << name << " was deleted";
            EXPECT_TRUE(bytes == longText) << name << " holds " << bytes.size() << " bytes";
        }
    }
}

}  // namespace
}  // namespace dorvane
