// Files in folders whose names hold letters beyond ASCII ("Łukasz", "Hélène", "José" ...):
// the clock's pictures and sounds open there as anywhere else, on Windows too, whatever
// the system's ANSI code page (the name reaches the system as UTF-16).
#include "form/file_path.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "alarm/sound_files.h"
#include "face/face_assets.h"
#include "form/picture.h"
#include "form/theme_table.h"
#include "support/temp_dir.h"

namespace dorvane::testing {
namespace {

// The folders' names as UTF-8 (the program's own form of a name).
const char* const kFolders[] = {
    "Łukasz",                     // Polish, not in code page 1252
    "Hélène",                     // in code page 1252, but not the same bytes as UTF-8
    "José",                       //
    "żółw ąę",                    // Polish, with a space
    "Ωμέγα",                      // Greek
    "時計",                       // Japanese
    "Applis\\Hélène\\Dorvane-ł",  // folders within folders
};

// A folder of that name under the test's folder, made through the standard library's
// UTF-8 path (the names are not written the way the program opens them).
std::string MakeFolder(const TempDir& dir, const std::string& utf8) {
    std::filesystem::path folder = dir.path();
    std::string rest = utf8;
    for (std::size_t cut; (cut = rest.find('\\')) != std::string::npos; rest.erase(0, cut + 1))
        folder /= std::u8string(reinterpret_cast<const char8_t*>(rest.data()), cut);
    folder /= std::u8string(reinterpret_cast<const char8_t*>(rest.data()), rest.size());
    std::filesystem::create_directories(folder);
    const std::u8string name = folder.u8string();
    return std::string(name.begin(), name.end()) + "/";
}

void Copy(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::filesystem::create_directories(to.parent_path());
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
}

TEST(FilePath, PicturesAndSoundsOpenInFoldersNamedBeyondAscii) {
    const std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + std::string(16, '\x01');
    for (const char* name : kFolders) {
        SCOPED_TRACE(name);
        TempDir dir;
        const std::string folder = MakeFolder(dir, name);
        std::ofstream(FilePath(folder + "face.png"), std::ios::binary) << png;
        std::ofstream(FilePath(folder + "réveil.wav"), std::ios::binary) << "RIFF";

        const Picture picture = LoadPictureFile(folder + "face.png");
        EXPECT_EQ(picture.format, Picture::Format::Png) << "the picture was not read";
        EXPECT_EQ(std::string(picture.bytes.begin(), picture.bytes.end()), png);
        EXPECT_TRUE(FileExists(folder + "réveil.wav"));
        EXPECT_FALSE(FileExists(folder + "absent.wav"));
        EXPECT_TRUE(LoadPictureFile(folder + "absent.png").empty());
    }
}

// Every picture of the face (the large digits and one theme), read from a program folder
// named beyond ASCII as the clock reads them at its start, has the bytes of the same
// picture read from the assets.
TEST(FilePath, TheFacesPicturesLoadFromAProgramFolderNamedBeyondAscii) {
    const std::filesystem::path assets = FilePath(DORVANE_ASSETS_DIR);
    TempDir dir;
    const std::string folder = MakeFolder(dir, "Łukasz\\AppData\\Local\\Programs\\Dorvane");
    for (const char* part : {"digits", "themes/Marine"}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(assets / part)) {
            if (entry.is_regular_file())
                Copy(entry.path(), FilePath(folder) / entry.path().lexically_relative(assets));
        }
    }
    FaceAssets reference = LoadFaceAssets(DORVANE_ASSETS_DIR);
    FaceAssets copied = LoadFaceAssets(folder.substr(0, folder.size() - 1));
    const auto same = [](const Picture& want, const Picture& got, const std::string& what) {
        EXPECT_FALSE(want.empty()) << what << " is not among the assets";
        EXPECT_FALSE(got.empty()) << what << " was not read from " << got.origin;
        EXPECT_TRUE(want.bytes == got.bytes) << what;
    };
    const auto sameList = [&](const ImageList& want, const ImageList& got) {
        ASSERT_EQ(want.items.size(), got.items.size()) << want.key;
        for (std::size_t n = 0; n < want.items.size(); ++n)
            same(want.items[n], got.items[n], want.key + "/" + std::to_string(n) + ".png");
    };
    sameList(reference.LA, copied.LA);
    sameList(reference.LD, copied.LD);
    const std::size_t marine = ThemeRowOfWord("Marine").value();
    const ThemePictures& want = reference.themes[marine].pictures();
    const ThemePictures& got = copied.themes[marine].pictures();
    same(want.face, got.face, "face.png");
    same(want.panel, got.panel, "panel.png");
    same(want.led, got.led, "led.png");
    same(want.alarmSwitch, got.alarmSwitch, "switch.png");
    same(want.colon, got.colon, "colon.gif");
    sameList(want.laa, got.laa);
    sameList(want.ldd, got.ldd);
}

}  // namespace
}  // namespace dorvane::testing
