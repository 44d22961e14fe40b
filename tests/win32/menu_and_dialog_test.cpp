// What the menu and the file chooser hand to Windows.
#include <gtest/gtest.h>

#include <string>

#include "platform/win32/dib_section.h"
#include "platform/win32/win32_dialogs.h"
#include "platform/win32/win32_popup_menu.h"

namespace dorvane {
namespace {

// The menu pictures' fuchsia background is transparent; their other pixels go over
// premultiplied, as a 32-bit menu bitmap must.
TEST(MenuPicture, FuchsiaIsTransparentAndTheRestOpaque) {
    const Picture picture = LoadPictureFile(std::string(DORVANE_ASSETS_DIR) + "/ui/launch_on.png");
    HBITMAP bitmap = KeyedMenuBitmap(picture);
    ASSERT_NE(bitmap, nullptr);
    DIBSECTION info{};
    ASSERT_EQ(GetObjectW(bitmap, sizeof(info), &info), static_cast<int>(sizeof(info)));
    EXPECT_EQ(info.dsBm.bmWidth, 16);
    EXPECT_EQ(info.dsBm.bmHeight, 16);
    EXPECT_EQ(info.dsBm.bmBitsPixel, 32);
    const auto* bits = static_cast<const std::uint8_t*>(info.dsBm.bmBits);
    int clear = 0, solid = 0;
    for (int i = 0; i < 16 * 16; ++i) {
        const std::uint8_t* p = bits + i * 4;
        for (int c = 0; c < 3; ++c) EXPECT_LE(p[c], p[3]) << "pixel " << i << " premultiplied";
        clear += p[3] == 0;
        solid += p[3] == 255;
    }
    EXPECT_GT(clear, 0) << "the fuchsia background";
    EXPECT_GT(solid, 0) << "the monitor";
    DeleteObject(bitmap);
    EXPECT_EQ(KeyedMenuBitmap(Picture{}), nullptr);
}

TEST(FileChooser, FilterIsDescriptionAndPatternsEachEndedByZeros) {
    const std::wstring text = FilterText({"Fichiers sons (Wave, Midi, Mp3)", "*.wav;*.mid;*.mp3"});
    constexpr wchar_t kExpected[] = L"Fichiers sons (Wave, Midi, Mp3)\0*.wav;*.mid;*.mp3\0";
    // The literal's own terminating zero is the last of the two.
    EXPECT_EQ(text, std::wstring(kExpected, sizeof(kExpected) / sizeof(wchar_t)));
}

}  // namespace
}  // namespace dorvane
