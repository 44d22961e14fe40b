// The settings keyfile for real, in a private folder.
#include "platform/linux/settings_file.h"

#include <fcntl.h>
#include <glib.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "backend/helpers.h"
#include "support/temp_dir.h"

namespace dorvane {
namespace {

using test::ReadFile;
using test::WriteFile;
using testing::TempDir;
using Status = StoredValue::Status;

class SettingsFileTest : public ::testing::Test {
  protected:
    TempDir dir;
    std::string path = dir.file("Meltrin/Dorvane.conf");

    // A settings file with the given content, ready to be opened.
    void givenFile(const std::string& contents) {
        mkdir(dir.file("Meltrin").c_str(), 0700);
        WriteFile(path, contents);
    }
};

TEST_F(SettingsFileTest, DefaultPathFollowsXdgConfigHome) {
    {
        test::ScopedEnv config("XDG_CONFIG_HOME", dir.path());
        EXPECT_EQ(SettingsFile::DefaultPath(), dir.file("Meltrin/Dorvane.conf"));
    }
    test::ScopedEnv home("HOME", "/home/somebody");
    for (const char* ignored : {"", "relative/config"}) {
        test::ScopedEnv config("XDG_CONFIG_HOME", ignored);
        EXPECT_EQ(SettingsFile::DefaultPath(), "/home/somebody/.config/Meltrin/Dorvane.conf")
            << "XDG_CONFIG_HOME=\"" << ignored << "\"";
    }
    test::ScopedEnv unset("XDG_CONFIG_HOME");
    EXPECT_EQ(SettingsFile::DefaultPath(), "/home/somebody/.config/Meltrin/Dorvane.conf");
}

// Every stored form of the clock's twelve values, and texts that keyfile syntax could mangle.
TEST_F(SettingsFileTest, EveryStoredFormReadsBackByteForByte) {
    const std::vector<std::pair<std::string, std::string>> values = {
        {"Alarme", "Activée"},
        {"Démarrage", "Automatique"},
        {"Position", "Libre"},
        {"Haut", "-35"},
        {"Gauche", "-2147483648"},
        {"Boucle", "Désactivée"},
        {"Son", "/home/léa/Musique/réveil #1; [matin].mp3"},
        {"Heure", "07"},
        {"Minutes", "05"},
        {"Couleur", "Anthracite"},
        {"Bouton", "Masqué"},
        {"Décalage", "-1"},
        {"Vide", ""},
        {"Blancs", "  lead and trail  "},
        {"Tab", "\tx\t"},
        {"Lignes", "one\ntwo\r\nthree\n"},
        {"Barres", "C:\\Windows\\Media\\\\s\\n"},
        {"Egal", "a=b=c"},
        {"Groupe", "[Dorvane]"},
        {"Diese", "# not a comment"},
        {"Liste", "a;b;c;"},
        {"Accents", "Ooops ! Erreur d'écriture — ü € 時計"},
        {"Casse", "activée"},
        {"Fin", "Activée "},
    };
    givenFile("");
    SettingsFile writer(path);
    ASSERT_TRUE(writer.open());
    for (const auto& [name, text] : values) ASSERT_TRUE(writer.write(name, text)) << name;

    SettingsFile reader(path);  // a fresh object: nothing cached
    ASSERT_TRUE(reader.open());
    for (const auto& [name, text] : values) {
        const StoredValue value = reader.query(name);
        EXPECT_EQ(value.status, Status::Text) << name;
        EXPECT_EQ(value.data, text) << name;
    }
    // The file is a plain keyfile of the one group, names in UTF-8.
    const std::string contents = ReadFile(path);
    EXPECT_EQ(contents.rfind("[Dorvane]\n", 0), 0u) << contents;
    EXPECT_NE(contents.find("\nDécalage=-1\n"), std::string::npos) << contents;
    EXPECT_NE(contents.find("\nAlarme=Activée\n"), std::string::npos) << contents;
}

TEST_F(SettingsFileTest, RewritingOneValueKeepsTheOthers) {
    givenFile("[Dorvane]\nHeure=07\nMinutes=05\n");
    SettingsFile file(path);
    ASSERT_TRUE(file.open());
    ASSERT_TRUE(file.write("Heure", "23"));
    EXPECT_EQ(file.query("Heure").data, "23");
    EXPECT_EQ(file.query("Minutes").data, "05");
    EXPECT_EQ(ReadFile(path), "[Dorvane]\nHeure=23\nMinutes=05\n");
}

TEST_F(SettingsFileTest, TextEndsAtAZeroByte) {
    givenFile("");
    SettingsFile file(path);
    ASSERT_TRUE(file.open());
    ASSERT_TRUE(file.write("Son", std::string("abc\0def", 7)));
    EXPECT_EQ(file.query("Son").data, "abc");
}

TEST_F(SettingsFileTest, MissingValueIsMissingAndRemoveDeletesOne) {
    givenFile("[Dorvane]\nAlarme=Activée\n[Autre]\nHeure=07\n");
    SettingsFile file(path);
    ASSERT_TRUE(file.open());
    EXPECT_EQ(file.query("Heure").status, Status::Missing);  // only in another group
    EXPECT_EQ(file.query("Couleur").status, Status::Missing);
    EXPECT_TRUE(file.remove("Couleur"));  // nothing to delete is no failure
    EXPECT_TRUE(file.remove("Alarme"));
    EXPECT_EQ(file.query("Alarme").status, Status::Missing);
    EXPECT_EQ(ReadFile(path), "[Dorvane]\n[Autre]\nHeure=07\n");
}

// The file is the key: without it nothing is read or written until create() makes it.
TEST_F(SettingsFileTest, MissingFileIsAMissingKeyUntilCreated) {
    SettingsFile file(path);
    EXPECT_FALSE(file.open());
    EXPECT_EQ(file.query("Alarme").status, Status::Missing);
    EXPECT_FALSE(file.write("Alarme", "Activée"));
    EXPECT_FALSE(test::FileExists(path));
    EXPECT_FALSE(test::FileExists(dir.file("Meltrin")));

    ASSERT_TRUE(file.create());  // folder and file made
    EXPECT_EQ(ReadFile(path), "[Dorvane]\n");
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_TRUE(file.open());
    EXPECT_EQ(file.query("Alarme").status, Status::Missing);
    ASSERT_TRUE(file.write("Alarme", "Activée"));
    EXPECT_EQ(file.query("Alarme").data, "Activée");
    // A leftover of the creation is never left beside it.
    EXPECT_EQ(test::Run({"sh", "-c", "test $(ls -A '" + dir.file("Meltrin") + "' | wc -l) = 1"}),
              0);
}

TEST_F(SettingsFileTest, CreateNeverTouchesAnExistingFile) {
    givenFile("# mine\n[Dorvane]\nHeure=09\n");
    SettingsFile file(path);
    ASSERT_TRUE(file.create());
    EXPECT_EQ(ReadFile(path), "# mine\n[Dorvane]\nHeure=09\n");
}

TEST_F(SettingsFileTest, ClosedKeyNeitherReadsNorWrites) {
    givenFile("[Dorvane]\nHeure=09\n");
    SettingsFile file(path);
    ASSERT_TRUE(file.open());
    file.close();
    EXPECT_EQ(file.query("Heure").status, Status::Missing);
    EXPECT_FALSE(file.write("Heure", "10"));
    EXPECT_EQ(ReadFile(path), "[Dorvane]\nHeure=09\n");
}

// A file GLib would refuse whole: each bad line costs only itself. The values that can be
// read are read, and a save writes a complete file that GLib reads without complaint.
TEST_F(SettingsFileTest, BadLinesCostOnlyThemselves) {
    const std::string head = "[Dorvane]\nAlarme=Activée\nHeure=06\nMinutes=45\n";
    struct Case {
        const char* what;
        std::string contents;
        std::vector<std::pair<std::string, std::string>> reads;  // name, text ("-": missing)
    };
    std::string everyByte;
    for (int i = 0; i < 3 * 256; ++i) everyByte += static_cast<char>(i % 256);
    const Case cases[] = {
        {"every byte value thrice after the head",
         head + everyByte,
         {{"Alarme", "Activée"}, {"Heure", "06"}, {"Minutes", "45"}}},
        {"a stray line",
         "[Dorvane]\nAlarme=Activée\nnot a key line\nHeure=06\nMinutes=45\n",
         {{"Alarme", "Activée"}, {"Heure", "06"}, {"Minutes", "45"}}},
        {"a byte-order mark",
         "\xEF\xBB\xBF" + head,
         {{"Alarme", "Activée"}, {"Heure", "06"}, {"Minutes", "45"}}},
        {"keys before the group",
         "Heure=23\nCouleur=Pomme\n" + head,
         {{"Alarme", "Activée"}, {"Heure", "06"}, {"Couleur", "-"}}},
        {"random bytes after the head",
         head + std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff=\xfe\n[\x01\n=x\n", 30),
         {{"Alarme", "Activée"}, {"Heure", "06"}, {"Minutes", "45"}}},
        {"a broken group line", "[Dorvane\nAlarme=Désactivée\n" + head, {{"Alarme", "Activée"}}},
        {"CR LF line ends",
         "[Dorvane]\r\nAlarme=Activée\r\nHeure=06\r\n",
         {{"Alarme", "Activée"}, {"Heure", "06"}}},
        {"a key twice: the last one", head + "Heure=07\n", {{"Heure", "07"}}},
        {"a picture", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), {{"Alarme", "-"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        givenFile(c.contents);
        SettingsFile file(path);
        ASSERT_TRUE(file.open());
        for (const auto& [name, text] : c.reads) {
            const StoredValue value = file.query(name);
            if (text == "-") {
                EXPECT_EQ(value.status, Status::Missing) << name;
            } else {
                EXPECT_EQ(value.status, Status::Text) << name;
                EXPECT_EQ(value.data, text) << name;
            }
        }
        ASSERT_TRUE(file.writeAll({{"Bouton", "Masqué"}, {"Son", ""}}));
        // GLib takes the saved file whole, with the values read before and the new ones.
        GKeyFile* keys = g_key_file_new();
        GError* error = nullptr;
        const bool loaded = g_key_file_load_from_file(keys, path.c_str(), G_KEY_FILE_NONE, &error);
        EXPECT_TRUE(loaded) << (error ? error->message : "") << "\n" << ReadFile(path);
        g_clear_error(&error);
        if (loaded) {
            for (const auto& [name, text] : c.reads) {
                gchar* got = g_key_file_get_string(keys, "Dorvane", name.c_str(), nullptr);
                EXPECT_EQ(got ? std::string(got) : "-", text) << name;
                g_free(got);
            }
            gchar* bouton = g_key_file_get_string(keys, "Dorvane", "Bouton", nullptr);
            EXPECT_EQ(bouton ? std::string(bouton) : "", "Masqué");
            g_free(bouton);
        }
        g_key_file_unref(keys);
    }
}

// Values that are there but are no text: the counterpart of a registry value of another type.
TEST_F(SettingsFileTest, ValueThatIsNoTextIsOtherType) {
    givenFile("[Dorvane]\nAlarme=Activ\\qe\nSon=\xff\xfe\nHeure=07\n");
    SettingsFile file(path);
    ASSERT_TRUE(file.open());
    EXPECT_EQ(file.query("Alarme").status, Status::OtherType);
    EXPECT_EQ(file.query("Son").status, Status::OtherType);
    EXPECT_EQ(file.query("Heure").data, "07");  // the others still read
}

TEST_F(SettingsFileTest, WriteRefusesWhatAKeyfileCannotHold) {
    givenFile("[Dorvane]\n");
    SettingsFile file(path);
    ASSERT_TRUE(file.open());
    for (const std::string name :
         {"", "a=b", "[x]", "two\nlines", " lead", "trail ", "\xe9t\xe9"}) {
        EXPECT_FALSE(file.write(name, "x")) << name;
        EXPECT_EQ(file.query(name).status, Status::Missing) << name;
    }
    EXPECT_FALSE(file.write("Son",
                            "/home/l\xe9"
                            "a/alarm.mp3"));  // Latin-1 bytes
    EXPECT_EQ(ReadFile(path), "[Dorvane]\n");
}

TEST_F(SettingsFileTest, WriteKeepsCommentsOtherGroupsModeAndLink) {
    const std::string original =
        "# Settings of the clock\n"
        "[Other]\n"
        "x=1\n"
        "\n"
        "[Dorvane]\n"
        "# chosen by hand\n"
        "Alarme=Désactivée\n"
        "Unknown=keep me\n"
        "Name[fr]=Réveil\n";
    mkdir(dir.file("real").c_str(), 0700);
    WriteFile(dir.file("real/Dorvane.conf"), original);
    chmod(dir.file("real/Dorvane.conf").c_str(), 0640);
    mkdir(dir.file("Meltrin").c_str(), 0700);
    ASSERT_EQ(symlink(dir.file("real/Dorvane.conf").c_str(), path.c_str()), 0);

    SettingsFile file(path);
    ASSERT_TRUE(file.open());
    ASSERT_TRUE(file.write("Alarme", "Activée"));
    ASSERT_TRUE(file.write("Heure", "06"));
    // Nothing moves but the changed value and the added key, after the group's last key.
    const std::string expected =
        "# Settings of the clock\n"
        "[Other]\n"
        "x=1\n"
        "\n"
        "[Dorvane]\n"
        "# chosen by hand\n"
        "Alarme=Activée\n"
        "Unknown=keep me\n"
        "Name[fr]=Réveil\n"
        "Heure=06\n";
    EXPECT_EQ(ReadFile(dir.file("real/Dorvane.conf")), expected);
    struct stat info {};
    ASSERT_EQ(lstat(path.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

// Refused writes as an ordinary user: a read-only file, and a folder where the replacement
// cannot be made; the file is read all the same. Runs in a child process that drops root,
// since root may write anything.
TEST_F(SettingsFileTest, UnwritableFileOrFolderFailsAndLeavesTheFileIntact) {
    const std::string contents = "[Dorvane]\nAlarme=Activée\n";
    givenFile(contents);
    uid_t user = getuid();
    const bool dropRoot = user == 0;
    if (dropRoot) {
        const passwd* nobody = getpwnam("nobody");
        if (nobody == nullptr) GTEST_SKIP() << "no user nobody to drop root to";
        user = nobody->pw_uid;
        ASSERT_EQ(chown(path.c_str(), user, static_cast<gid_t>(-1)), 0);
        chmod(dir.path().c_str(), 0755);
        chmod(dir.file("Meltrin").c_str(), 0755);
    }
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (dropRoot && (setgid(65534) != 0 || setuid(user) != 0)) _exit(90);
        int failures = 0;
        // The folder refuses the replacement file: root owns it, or it is made read-only.
        if (!dropRoot && chmod(dir.file("Meltrin").c_str(), 0555) != 0) _exit(91);
        SettingsFile file(path);
        if (!file.open()) failures |= 1;  // the file itself is writable
        if (file.write("Alarme", "Désactivée")) failures |= 2;
        if (file.remove("Alarme")) failures |= 4;
        // The file turns read-only under an open key.
        if (chmod(path.c_str(), 0444) != 0) _exit(92);
        if (file.write("Alarme", "Désactivée")) failures |= 8;
        SettingsFile again(path);
        if (!again.open()) failures |= 16;  // a read-only file is still read
        const StoredValue alarme = again.query("Alarme");
        if (alarme.status != Status::Text || alarme.data != "Activée") failures |= 32;
        if (again.writeAll({{"Alarme", "Désactivée"}, {"Heure", "07"}})) failures |= 64;
        _exit(failures);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    chmod(dir.file("Meltrin").c_str(), 0700);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "failure bits (see the child's checks)";
    EXPECT_EQ(ReadFile(path), contents);
}

// Whatever stands in the file's place, nothing blocks and nothing is replaced: the key is
// there but cannot be read, and every write fails.
TEST_F(SettingsFileTest, AFolderFifoOrDanglingLinkInPlaceReadsAsReadErrorAndIsKept) {
    struct Case {
        const char* what;
        int (*make)(const char* path);
    };
    const Case cases[] = {
        {"a folder", [](const char* p) { return mkdir(p, 0700); }},
        {"a FIFO", [](const char* p) { return mkfifo(p, 0600); }},
        {"a dangling link", [](const char* p) { return symlink("/nowhere/Dorvane.conf", p); }},
    };
    mkdir(dir.file("Meltrin").c_str(), 0700);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::Run({"rm", "-rf", path});
        ASSERT_EQ(c.make(path.c_str()), 0);
        struct stat before {};
        ASSERT_EQ(lstat(path.c_str(), &before), 0);
        SettingsFile file(path);
        ASSERT_TRUE(file.open());  // something is there: no first values over it
        EXPECT_EQ(file.query("Alarme").status, Status::ReadError);
        EXPECT_FALSE(file.writeAll({{"Alarme", "Activée"}}));
        EXPECT_FALSE(file.create() && file.query("Alarme").status != Status::ReadError);
        struct stat after {};
        ASSERT_EQ(lstat(path.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
    }
}

// One save is one replacement of the file, and replacements a killed run left behind go.
TEST_F(SettingsFileTest, WriteAllReplacesTheFileOnceAndSweepsStaleTemporaries) {
    givenFile("# mine\n[Dorvane]\nAlarme=Désactivée\n");
    for (const char* stale : {"Dorvane.conf.AbC123", "Dorvane.conf.zz9ZZ9"})
        WriteFile(dir.file(std::string("Meltrin/") + stale), "[Dorvane]\nAlarme=old\n");
    WriteFile(dir.file("Meltrin/Dorvane.conf.bak"), "kept");
    WriteFile(dir.file("Meltrin/Other.conf.AbC123"), "kept");
    struct stat before {};
    ASSERT_EQ(stat(path.c_str(), &before), 0);

    SettingsFile file(path);
    ASSERT_TRUE(file.open());
    ASSERT_TRUE(file.writeAll({{"Alarme", "Activée"}, {"Heure", "07"}, {"Minutes", "30"}}));
    EXPECT_EQ(ReadFile(path), "# mine\n[Dorvane]\nAlarme=Activée\nHeure=07\nMinutes=30\n");
    struct stat after {};
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino) << "replaced by a rename, not rewritten in place";
    EXPECT_FALSE(test::FileExists(dir.file("Meltrin/Dorvane.conf.AbC123")));
    EXPECT_FALSE(test::FileExists(dir.file("Meltrin/Dorvane.conf.zz9ZZ9")));
    EXPECT_TRUE(test::FileExists(dir.file("Meltrin/Dorvane.conf.bak")));
    EXPECT_TRUE(test::FileExists(dir.file("Meltrin/Other.conf.AbC123")));
    // A value that cannot be stored keeps the whole batch out.
    EXPECT_FALSE(file.writeAll({{"Alarme", "Désactivée"}, {"Son", "/l\xe9.mp3"}}));
    EXPECT_EQ(file.query("Alarme").data, "Activée");
}

// A read-only file system: read as usual, every write refused, the file intact. Needs a
// mount namespace of its own (root, or a kernel that lets users make one).
TEST_F(SettingsFileTest, AReadOnlyFileSystemIsReadAndRefusesWrites) {
    const std::string mountPoint = dir.file("ro");
    mkdir(mountPoint.c_str(), 0700);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (unshare(CLONE_NEWNS) != 0) _exit(77);
        if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) _exit(77);
        if (mount("none", mountPoint.c_str(), "tmpfs", 0, "size=1m") != 0) _exit(77);
        const std::string conf = mountPoint + "/Dorvane.conf";
        WriteFile(conf, "[Dorvane]\nAlarme=Activée\nHeure=07\n");
        if (mount(nullptr, mountPoint.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
            _exit(77);
        int failures = 0;
        SettingsFile file(conf);
        if (!file.open()) failures |= 1;
        if (file.query("Alarme").data != "Activée") failures |= 2;
        if (file.writeAll({{"Alarme", "Désactivée"}})) failures |= 4;
        if (ReadFile(conf) != "[Dorvane]\nAlarme=Activée\nHeure=07\n") failures |= 8;
        _exit(failures);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no private mount namespace here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "failure bits (see the child's checks)";
}

}  // namespace
}  // namespace dorvane
