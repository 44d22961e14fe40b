// Where the program finds its pictures and sounds, and the icon its desktop entries name,
// for an installed copy under any prefix and for a program in a build tree.
#include "platform/linux/data_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "backend/helpers.h"
#include "platform/linux/sound_module.h"
#include "support/temp_dir.h"

namespace dorvane {
namespace {

using testing::TempDir;

// Makes each level of a path, parents first, by cutting it before every slash and at its end:
// "/a/b" gives "/a", then "/a/b". Starting at 1 passes over the slash of an absolute path. The
// results of mkdir are ignored, so levels that exist already do no harm, and a real failure shows
// only in the checks that follow.
void MakeFolders(const std::string& path) {
    for (std::size_t i = 1; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') mkdir(path.substr(0, i).c_str(), 0700);
    }
}

// share/dorvane beside bin is taken only when it exists; the last case has a share folder without
// it and falls back to the program's own folder. The expected folders end in a slash, so a file
// name can be joined on directly.
TEST(DataFolderTest, InstalledBesideBinElseTheProgramsOwnFolder) {
    TempDir dir;
    struct Case {
        const char* name;
        const char* program;     // under the temporary folder
        const char* dataFolder;  // made under it, "" for none
        const char* expected;    // under it
    } cases[] = {
        {"installed", "usr/bin/dorvane", "usr/share/dorvane", "usr/share/dorvane/"},
        {"another prefix", "my apps/%x/bin/dorvane", "my apps/%x/share/dorvane",
         "my apps/%x/share/dorvane/"},
        {"build tree", "build/src/platform/qt/dorvane", "", "build/src/platform/qt/"},
        {"share/dorvane missing beside bin", "opt/bin/dorvane", "opt/share", "opt/bin/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string program = dir.file(c.program);
        MakeFolders(program.substr(0, program.rfind('/')));
        if (*c.dataFolder) MakeFolders(dir.file(c.dataFolder));
        EXPECT_EQ(DataFolderFor(program), dir.file(c.expected));
    }
    // A bare name has no folder part to start from, so the answer is the empty text.
    EXPECT_EQ(DataFolderFor("dorvane"), "");
}

TEST(DataFolderTest, SoundModuleInstalledUnderLibElseBesideTheProgram) {
    TempDir dir;
    const std::string installed =
        std::string("prefix/bin/") + DORVANE_MODULE_DIR_FROM_BIN + "/dorvane/" + kSoundModuleFile;
    MakeFolders(dir.file("prefix/bin"));
    EXPECT_EQ(SoundModuleFor(dir.file("prefix/bin/dorvane")),
              dir.file("prefix/bin/") + kSoundModuleFile)
        << "not installed: beside the program, as in the build tree";
    MakeFolders(dir.file(installed.substr(0, installed.rfind('/'))));
    test::WriteFile(dir.file(installed), "");
    // The module's place is built as a path leading through bin, but the answer must come back
    // without any "..". Comparing only the start with prefix/lib also lets a folder such as lib64
    // pass.
    const std::string found = SoundModuleFor(dir.file("prefix/bin/dorvane"));
    EXPECT_EQ(found.find(".."), std::string::npos) << found;
    EXPECT_TRUE(found.starts_with(dir.file("prefix/lib"))) << found;
    EXPECT_TRUE(test::FileExists(found)) << found;
    EXPECT_EQ(SoundModuleFor("dorvane"), "");
}

TEST(DataFolderTest, EntriesNameTheThemedIconOnlyWhereTheDesktopFindsIt) {
    TempDir dir;
    const std::string prefix = dir.file("prefix");
    const std::string icons = prefix + "/share/icons/hicolor/scalable/apps";
    MakeFolders(prefix + "/bin");
    MakeFolders(prefix + "/share/dorvane");
    MakeFolders(icons);
    const std::string program = prefix + "/bin/dorvane";
    const std::string ownPicture = prefix + "/share/dorvane/ui/icon-256.png";
    // Points the user's data folder at a name that is not made here, so that an icon of whoever
    // runs the test cannot decide the outcome.
    test::ScopedEnv home("XDG_DATA_HOME", dir.file("home-data"));

    {
        test::ScopedEnv dirs("XDG_DATA_DIRS", "/usr/share:" + prefix + "/share");
        EXPECT_EQ(DesktopIconFor(program), ownPicture) << "no icon in the theme";
        // The same call is made before and after the icon is written, with the environment
        // unchanged: the answer has to follow the files as they are at each call.
        test::WriteFile(icons + "/" + kApplicationId + ".svg", "<svg/>");
        EXPECT_EQ(DesktopIconFor(program), kApplicationId);
    }
    {
        // The icon file is still there; only the search path has changed, and that alone must
        // bring back the program's own picture.
        test::ScopedEnv dirs("XDG_DATA_DIRS", "/usr/share");
        EXPECT_EQ(DesktopIconFor(program), ownPicture) << "a prefix the desktop does not search";
        test::ScopedEnv userData("XDG_DATA_HOME", prefix + "/share");
        EXPECT_EQ(DesktopIconFor(program), kApplicationId) << "the user's own data folder";
    }
    // A build tree: the picture beside the program.
    MakeFolders(dir.file("build/qt"));
    EXPECT_EQ(DesktopIconFor(dir.file("build/qt/dorvane")), dir.file("build/qt/ui/icon-256.png"));
}

}  // namespace
}  // namespace dorvane
