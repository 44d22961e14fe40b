// The XDG autostart entry, written for real and read back by GIO's own desktop-entry parser.
#include "platform/linux/autostart_entry.h"

#include <gio/gdesktopappinfo.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "backend/helpers.h"
#include "platform/linux/data_folder.h"
#include "support/temp_dir.h"

namespace dorvane {
namespace {

using testing::TempDir;

// XDG_CONFIG_HOME decides when it has a value; the second half expects .config under HOME once it
// has none.
TEST(AutostartEntryTest, DefaultPathFollowsXdgConfigHome) {
    test::ScopedEnv config("XDG_CONFIG_HOME", "/x/conf");
    EXPECT_EQ(AutostartEntry::DefaultPath(), "/x/conf/autostart/dorvane.desktop");
    test::ScopedEnv unset("XDG_CONFIG_HOME");
    test::ScopedEnv home("HOME", "/home/somebody");
    EXPECT_EQ(AutostartEntry::DefaultPath(), "/home/somebody/.config/autostart/dorvane.desktop");
}

// Takes one entry through its whole life: absent, written, overwritten and removed. Neither config
// nor autostart exists at the start, so write has to make both folders, and remove counts an
// absent file as success before the first write and after the last removal alike.
TEST(AutostartEntryTest, WritesADesktopEntryInANewFolderAndRemovesIt) {
    TempDir dir;
    const std::string path = dir.file("config/autostart/dorvane.desktop");
    AutostartEntry entry(path);
    EXPECT_FALSE(entry.exists());
    EXPECT_TRUE(entry.remove());  // nothing there is no failure

    ASSERT_TRUE(entry.write("/opt/dorvane/bin/dorvane"));
    EXPECT_TRUE(entry.exists());
    // The whole text is compared, so a new line or another order of keys in the entry fails here.
    // The icon's path follows from the program's: /opt/dorvane/bin/dorvane gives the ui folder in
    // /opt/dorvane/bin.
    EXPECT_EQ(test::ReadFile(path), std::string("[Desktop Entry]\n"
                                                "Type=Application\n"
                                                "Name=Dorvane\n"
                                                "Comment=") +
                                        kApplicationComment +
                                        "\n"
                                        "Icon=/opt/dorvane/bin/ui/icon-256.png\n"
                                        "Exec=/opt/dorvane/bin/dorvane\n"
                                        "Terminal=false\n"
                                        "X-GNOME-Autostart-enabled=true\n");
    ASSERT_TRUE(entry.write("/usr/bin/dorvane"));  // replaced whole
    // The newlines on both sides make this a match of the full line, so anything before or after
    // the path would fail it.
    EXPECT_NE(test::ReadFile(path).find("\nExec=/usr/bin/dorvane\n"), std::string::npos);

    EXPECT_TRUE(entry.remove());
    EXPECT_FALSE(entry.exists());
    EXPECT_TRUE(entry.remove());
}

// Blanks and shell signs such as ' ; & | ( ) * ? bring double quotes around the path; within them
// the double quote, dollar sign, backquote and backslash get a backslash in front. A percent sign
// is doubled with or without quotes, because an Exec line reads a single one as the start of a
// field code, but by itself it brings no quotes.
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
    // GLib looks for the line's first program before "%%" becomes "%": env takes that part.
    EXPECT_EQ(AutostartEntry::ExecLine("/usr/bin/dorvane"), "/usr/bin/dorvane");
    // The percent sign is what brings env in here; the plain path above stays without it.
    EXPECT_EQ(AutostartEntry::ExecLine("/opt/100% sure/dorvane"),
              "env \"/opt/100%% sure/dorvane\"");
}

// Real executables under awkward folder names, loaded and started by GIO from the entry the
// way a desktop session does: every entry is valid (desktop-file-validate), GIO accepts it,
// shows its name, comment and icon, and each starts exactly that file.
TEST(AutostartEntryTest, GioStartsExactlyTheWrittenExecutable) {
    TempDir dir;
    const std::string record = dir.file("started");
    // The folders strain different layers: blanks and quotes test the splitting into arguments,
    // $HOME and `id` would change if a shell expanded them, and %u and %f would be taken for field
    // codes. The last one mixes backslash, percent, dollar, backquote, quote and blank.
    const char* folders[] = {"My Apps", "say \"hi\"", "$HOME `id`", "back\\slash", "it's; & |",
                             "100%",    "50% off",    "%u %f %%",   "a\\%$`\" b"};
    for (const char* folder : folders) {
        const std::string bin = dir.file(folder);
        ASSERT_EQ(mkdir(bin.c_str(), 0700), 0) << folder;
        const std::string exe = bin + "/dorvane";
        // The script takes the program's place and records its own path and its number of
        // arguments, which shows both a wrong file and a path that was split. The record's path
        // stands in single quotes inside the script, so it must not contain one itself.
        test::WriteFile(exe, "#!/bin/sh\nprintf '%s|%s' \"$0\" \"$#\" > '" + record + "'\n");
        chmod(exe.c_str(), 0700);
        // The previous folder's record has to go first, or the wait below would end at once on old
        // text.
        unlink(record.c_str());

        const std::string path = dir.file("dorvane.desktop");
        AutostartEntry entry(path);
        ASSERT_TRUE(entry.write(exe));
        EXPECT_EQ(test::Run({"desktop-file-validate", path}), 0) << folder;
        // GIO also gives null when it cannot find the program the Exec line names, so a badly
        // quoted path can already fail here.
        GDesktopAppInfo* info = g_desktop_app_info_new_from_filename(path.c_str());
        ASSERT_NE(info, nullptr) << folder;
        EXPECT_STREQ(g_app_info_get_name(G_APP_INFO(info)), "Dorvane");
        EXPECT_STREQ(g_app_info_get_description(G_APP_INFO(info)), kApplicationComment);
        GIcon* icon = g_app_info_get_icon(G_APP_INFO(info));
        ASSERT_TRUE(G_IS_FILE_ICON(icon)) << folder << ": the picture beside the program";
        // The icon and its file still belong to info; only the path is a new string, which has to
        // be freed.
        gchar* iconPath = g_file_get_path(g_file_icon_get_file(G_FILE_ICON(icon)));
        EXPECT_STREQ(iconPath, (bin + "/ui/icon-256.png").c_str());
        g_free(iconPath);
        GError* error = nullptr;
        // The launch returns once the program is started, not when it has finished, hence the wait
        // for the record below.
        EXPECT_TRUE(g_app_info_launch(G_APP_INFO(info), nullptr, nullptr, &error))
            << folder << ": " << (error != nullptr ? error->message : "");
        g_clear_error(&error);
        g_object_unref(info);
        // Looks every 10 ms for at most 10 s, so a program that never writes its record ends in a
        // failed comparison and not in a hang.
        const gint64 deadline = g_get_monotonic_time() + 10 * G_USEC_PER_SEC;
        while (test::ReadFile(record).empty() && g_get_monotonic_time() < deadline) {
            g_usleep(10000);
        }
        g_usleep(20000);  // the one printf is done once anything is there
        // The 0 says that no arguments came along: had the path been cut at a blank, the rest
        // would have been counted here.
        EXPECT_EQ(test::ReadFile(record), exe + "|0") << folder;
    }
}

// An installed copy under a prefix the desktop searches: the entry names the themed icon.
TEST(AutostartEntryTest, AnInstalledProgramsEntryNamesItsThemedIcon) {
    TempDir dir;
    const std::string prefix = dir.file("usr");
    // mkdir makes one level at a time, so parents are listed before their children; the empty name
    // makes the prefix itself.
    for (const char* folder :
         {"", "/bin", "/share", "/share/dorvane", "/share/icons", "/share/icons/hicolor",
          "/share/icons/hicolor/scalable", "/share/icons/hicolor/scalable/apps"}) {
        ASSERT_EQ(mkdir((prefix + folder).c_str(), 0700), 0) << folder;
    }
    test::WriteFile(prefix + "/share/icons/hicolor/scalable/apps/" + kApplicationId + ".svg",
                    "<svg/>");
    // This has to be in place before write, since the entry's Icon line is settled there and not
    // when GIO reads the file.
    test::ScopedEnv dirs("XDG_DATA_DIRS", prefix + "/share:/usr/share");
    const std::string exe = prefix + "/bin/dorvane";
    test::WriteFile(exe, "#!/bin/sh\n");
    chmod(exe.c_str(), 0700);

    const std::string path = dir.file("dorvane.desktop");
    ASSERT_TRUE(AutostartEntry(path).write(exe));
    GDesktopAppInfo* info = g_desktop_app_info_new_from_filename(path.c_str());
    ASSERT_NE(info, nullptr);
    GIcon* icon = g_app_info_get_icon(G_APP_INFO(info));
    // GIO makes a themed icon from a bare name and a file icon from an absolute path, so the type
    // shows which of them the entry holds.
    ASSERT_TRUE(G_IS_THEMED_ICON(icon));
    EXPECT_STREQ(g_themed_icon_get_names(G_THEMED_ICON(icon))[0], kApplicationId);
    g_object_unref(info);
}

// An empty path names no program, and desktop entries are UTF-8 text. Both refusals must leave no
// file behind, which the last check covers.
TEST(AutostartEntryTest, RefusesWhatCannotBeAnExecLine) {
    TempDir dir;
    AutostartEntry entry(dir.file("dorvane.desktop"));
    EXPECT_FALSE(entry.write(""));
    // The literal is in two pieces because a hex escape takes in every hex digit after it: the "a"
    // would otherwise become part of the escape.
    EXPECT_FALSE(
        entry.write("/opt/l\xe9"
                    "a/dorvane"));  // not UTF-8
    EXPECT_FALSE(entry.exists());
}

// write makes missing folders itself, so an absent folder would not do for this test; the way has
// to be blocked.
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
