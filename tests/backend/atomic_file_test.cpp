// Whole-file writes and the names of files in the making.
#include "platform/linux/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "backend/helpers.h"
#include "support/temp_dir.h"

namespace dorvane {
namespace {

using testing::TempDir;

// A name made by TemporaryNameFor must lead back to its process number through TemporaryNameOwner.
// Near misses give no owner: a number that is zero, has a leading zero, a sign or a trailing
// character, or is too large, and a name made for another file.
TEST(TemporaryName, IsTheClocksOwnAndTellsItsProcess) {
    EXPECT_EQ(TemporaryNameFor("Dorvane.conf", 4242), ".Dorvane.conf.dorvane-save-4242");
    const struct {
        const char* entry;
        std::optional<pid_t> owner;
    } cases[] = {
        {".Dorvane.conf.dorvane-save-4242", 4242},
        {".Dorvane.conf.dorvane-save-1", 1},
        {"Dorvane.conf.dorvane-save-4242", std::nullopt},  // not hidden: not ours
        {".Dorvane.conf.dorvane-save-", std::nullopt},
        {".Dorvane.conf.dorvane-save-0", std::nullopt},
        {".Dorvane.conf.dorvane-save-042", std::nullopt},
        {".Dorvane.conf.dorvane-save-12a", std::nullopt},
        {".Dorvane.conf.dorvane-save--12", std::nullopt},
        {".Dorvane.conf.dorvane-save-99999999999999999999", std::nullopt},
        {".Other.conf.dorvane-save-4242", std::nullopt},
        {"Dorvane.conf.AbC123", std::nullopt},
        {"Dorvane.conf.backup", std::nullopt},
        {".Dorvane.conf.dorvane-save-4242~", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TemporaryNameOwner(c.entry, "Dorvane.conf"), c.owner) << c.entry;
}

// Covers a file that already exists, so both its text and its mode must be those of the call; a
// folder that does not exist makes the replacement fail.
TEST(AtomicFile, ReplacesWithTheExactModeAndLeavesNothingBeside) {
    TempDir dir;
    const std::string path = dir.file("file.conf");
    test::WriteFile(path, "old");
    ASSERT_TRUE(ReplaceFileAtomically(path, "new\n", 0640));
    EXPECT_EQ(test::ReadFile(path), "new\n");
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    // The mask drops the file type from st_mode and keeps the permission bits together with
    // setuid, setgid and sticky.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    // ls -A lists hidden names too, so a temporary file left behind, whose name begins with a dot,
    // would raise the count to 2.
    EXPECT_EQ(test::Run({"sh", "-c", "test $(ls -A '" + dir.path().string() + "' | wc -l) = 1"}),
              0);
    EXPECT_FALSE(ReplaceFileAtomically(dir.file("missing/file.conf"), "x", 0600));
}

TEST(AtomicFile, CreatesOnlyWhereNothingIs) {
    TempDir dir;
    const std::string path = dir.file("file.conf");
    EXPECT_EQ(CreateFileAtomically(path, "first\n", 0600), NewFile::Made);
    EXPECT_EQ(test::ReadFile(path), "first\n");
    // The refusal alone is not enough: the text is read back to show that the second call left the
    // first one's file as it was.
    EXPECT_EQ(CreateFileAtomically(path, "second\n", 0600), NewFile::AlreadyThere);
    EXPECT_EQ(test::ReadFile(path), "first\n");
    // A link to nothing still counts as something there. Following it would create its target,
    // which is why that name is checked as well.
    ASSERT_EQ(symlink(dir.file("nowhere").c_str(), dir.file("link.conf").c_str()), 0);
    EXPECT_EQ(CreateFileAtomically(dir.file("link.conf"), "x", 0600), NewFile::AlreadyThere);
    EXPECT_FALSE(test::FileExists(dir.file("nowhere")));
    EXPECT_EQ(CreateFileAtomically(dir.file("missing/file.conf"), "x", 0600), NewFile::Failed);
    // The two entries are file.conf and link.conf; a third would be a leftover of one of the
    // refused or failed calls.
    EXPECT_EQ(test::Run({"sh", "-c", "test $(ls -A '" + dir.path().string() + "' | wc -l) = 2"}),
              0);
}

}  // namespace
}  // namespace dorvane
