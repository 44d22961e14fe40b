// The XDG autostart entry, written for real and read back by GIO's own desktop-entry parser.
#include "platform/linux/autostart_entry.h"

#include <gio/gdesktopappinfo.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "backend/temp_dir.h"

namespace dorvane {
namespace {

using test::TempDir;

TEST(AutostartEntryTest, DefaultPathFollowsXdgConfigHome) {
    test::ScopedEnv config("XDG_CONFIG_HOME", "/x/conf");
    EXPECT_EQ(AutostartEntry::DefaultPath(), "/x/conf/autostart/dorvane.desktop");
    test::ScopedEnv unset("XDG_CONFIG_HOME");
    test::ScopedEnv home("HOME", "/home/somebody");
    EXPECT_EQ(AutostartEntry::DefaultPath(), "/home/somebody/.config/autostart/dorvane.desktop");
}

TEST(AutostartEntryTest, WritesADesktopEntryInANewFolderAndRemovesIt) {
    TempDir dir;
    const std::string path = dir.file("config/autostart/dorvane.desktop");
    AutostartEntry entry(path);
    EXPECT_FALSE(entry.exists());
    EXPECT_TRUE(entry.remove());  // nothing there is no failure

    ASSERT_TRUE(entry.write("/opt/dorvane/bin/dorvane"));
    EXPECT_TRUE(entry.exists());
    EXPECT_EQ(test::ReadFile(path),
              "[Desktop Entry]\n"
              "Type=Application\n"
              "Name=Dorvane\n"
              "Exec=/opt/dorvane/bin/dorvane\n"
              "Terminal=false\n"
              "X-GNOME-Autostart-enabled=true\n");
    ASSERT_TRUE(entry.write("/usr/bin/dorvane"));  // replaced whole
    EXPECT_NE(test::ReadFile(path).find("\nExec=/usr/bin/dorvane\n"), std::string::npos);

    EXPECT_TRUE(entry.remove());
    EXPECT_FALSE(entry.exists());
    EXPECT_TRUE(entry.remove());
}

TEST(AutostartEntryTest, ExecArgumentQuoting) {
    struct Case {
        const char* path;
        const char* quoted;  // before the keyfile's own escaping
    };
    const Case cases[] = {
        {"/usr/bin/dorvane", "/usr/bin/dorvane"},
        {"/opt/My Apps/dorvane", "\"/opt/My Apps/dorvane\""},
        {"/opt/say \"hi\"/dorvane", "\"/opt/say \\\"hi\\\"/dorvane\""},
        {"/opt/$HOME/`id`/dorvane", "\"/opt/\\$HOME/\\`id\\`/dorvane\""},
        {"/opt/back\\slash/dorvane", "\"/opt/back\\\\slash/dorvane\""},
        {"/opt/100%/dorvane", "/opt/100%%/dorvane"},
        {"/opt/100% sure/dorvane", "\"/opt/100%% sure/dorvane\""},
        {"/opt/it's/dorvane", "\"/opt/it's/dorvane\""},
        {"/opt/a;b&c|d/dorvane", "\"/opt/a;b&c|d/dorvane\""},
        {"/opt/~x/(y)*?#<>/dorvane", "\"/opt/~x/(y)*?#<>/dorvane\""},
        {"/opt/réveil/dorvane", "/opt/réveil/dorvane"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AutostartEntry::QuoteExecArgument(c.path), c.quoted) << c.path;
    }
}

// Real executables under awkward folder names, started by GIO from the entry the way a
// desktop session starts it: each must run as exactly that file.
TEST(AutostartEntryTest, GioStartsExactlyTheWrittenExecutable) {
    TempDir dir;
    const std::string record = dir.file("started");
    // (No "%" here: GIO looks for the program before it turns "%%" back into "%".)
    const char* folders[] = {"My Apps", "say \"hi\"", "$HOME `id`", "back\\slash", "it's; & |"};
    for (const char* folder : folders) {
        const std::string bin = dir.file(folder);
        ASSERT_EQ(mkdir(bin.c_str(), 0700), 0) << folder;
        const std::string exe = bin + "/dorvane";
        test::WriteFile(exe, "#!/bin/sh\nprintf '%s|%s' \"$0\" \"$#\" > '" + record + "'\n");
        chmod(exe.c_str(), 0700);
        unlink(record.c_str());

        const std::string path = dir.file("dorvane.desktop");
        AutostartEntry entry(path);
        ASSERT_TRUE(entry.write(exe));
        GDesktopAppInfo* info = g_desktop_app_info_new_from_filename(path.c_str());
        ASSERT_NE(info, nullptr) << folder;
        EXPECT_STREQ(g_app_info_get_name(G_APP_INFO(info)), "Dorvane");
        GError* error = nullptr;
        EXPECT_TRUE(g_app_info_launch(G_APP_INFO(info), nullptr, nullptr, &error))
            << folder << ": " << (error != nullptr ? error->message : "");
        g_clear_error(&error);
        g_object_unref(info);
        const gint64 deadline = g_get_monotonic_time() + 10 * G_USEC_PER_SEC;
        while (test::ReadFile(record).empty() && g_get_monotonic_time() < deadline) {
            g_usleep(10000);
        }
        g_usleep(20000);  // the one printf is done once anything is there
        EXPECT_EQ(test::ReadFile(record), exe + "|0") << folder;
    }
}

TEST(AutostartEntryTest, RefusesWhatCannotBeAnExecLine) {
    TempDir dir;
    AutostartEntry entry(dir.file("dorvane.desktop"));
    EXPECT_FALSE(entry.write(""));
    EXPECT_FALSE(
        entry.write("/opt/l\xe9"
                    "a/dorvane"));  // not UTF-8
    EXPECT_FALSE(entry.exists());
}

TEST(AutostartEntryTest, UnwritableFolderFails) {
    TempDir dir;
    // A file where the folder should be: nobody, root included, can make the folder.
    test::WriteFile(dir.file("autostart"), "");
    AutostartEntry entry(dir.file("autostart/dorvane.desktop"));
    EXPECT_FALSE(entry.write("/usr/bin/dorvane"));
    EXPECT_FALSE(entry.exists());
}

}  // namespace
}  // namespace dorvane
