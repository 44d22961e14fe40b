// A sound whose path has a letter code page 1252 lacks ("Łukasz", "żółw") is kept in the
// registry by its short (8.3) form: the value stays in code page 1252 and still names the
// same file. A path that names nothing has no short form and is refused, keeping what the
// value held.
#include <gtest/gtest.h>

#include <string>

#include "platform/win32/registry_settings_key.h"
#include "platform/win32/text_encoding.h"
#include "win32/win32_test_support.h"

namespace dorvane {
namespace {

// The long form of a path, as the file system names it.
std::string LongPathOf(const std::string& path) {
    const std::wstring wide = *Utf8ToWide(path);
    std::wstring full(32768, L'\0');
    const DWORD got = GetLongPathNameW(wide.c_str(), full.data(), static_cast<DWORD>(full.size()));
    full.resize(got < full.size() ? got : 0);
    return WideToUtf8(full);
}

TEST(RegistryShortPath, AnExistingFileNamedBeyondCodePage1252IsKeptByItsShortForm) {
    win32test::TempFolder folder;
    win32test::ScratchKey scratch("short");
    RegistrySettingsKey key(scratch.path());
    ASSERT_TRUE(key.create());
    for (const char* name : {"Łukasz\\żółw.wav", "Ωμέγα\\réveil ąę.mp3", "時計\\bip.wav"}) {
        SCOPED_TRACE(name);
        const std::string file = folder.file(name);
        ASSERT_TRUE(win32test::WriteBytes(file, name));
        EXPECT_TRUE(key.write("Son", file)) << "the sound could not be stored";
        const StoredValue value = key.query("Son");
        EXPECT_EQ(value.status, StoredValue::Status::Text);
        EXPECT_TRUE(Utf8ToCodePage1252(value.data).has_value()) << value.data;
        EXPECT_EQ(win32test::ReadBytes(value.data), name) << value.data << " names another file";
        EXPECT_EQ(LongPathOf(value.data), LongPathOf(file));

        // The same in a batch, with the other values.
        EXPECT_TRUE(key.writeAll({{"Couleur", "Pomme"}, {"Son", file}}));
        EXPECT_EQ(key.query("Son").data, value.data);
        EXPECT_EQ(key.query("Couleur").data, "Pomme");

        // Nothing there: no short form, the write is refused and the value stays.
        EXPECT_FALSE(key.write("Son", folder.path() + "\\absent-żółw.wav"));
        EXPECT_EQ(key.query("Son").data, value.data);
    }
}

}  // namespace
}  // namespace dorvane
