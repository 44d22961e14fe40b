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
#include "platform/linux/atomic_file.h"
#include "platform/linux/key_file_text.h"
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
    for (const std::string name : {"", "a=b", "[x]", "two\nlines", " lead", "trail ", "\xe9t\xe9",
                                   "#x", "a\x01b", "Encoding", "k[de]"}) {
        EXPECT_FALSE(file.write(name, "x")) << name;
        EXPECT_EQ(file.query(name).status, Status::Missing) << name;
    }
    EXPECT_FALSE(file.write("Son",
                            "/home/l\xe9"
                            "a/alarm.mp3"));  // Latin-1 bytes
    EXPECT_FALSE(file.write("Son", "\f/a.mp3")) << "readers drop a form feed first";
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

// One save is one replacement of the file, and it leaves nothing beside it. Files of the
// user whose names look like a replacement in the making are the user's: they stay.
TEST_F(SettingsFileTest, WriteAllReplacesTheFileOnceAndKeepsTheUsersCopies) {
    givenFile("# mine\n[Dorvane]\nAlarme=Désactivée\n");
    const std::vector<std::string> copies = {
        "Dorvane.conf.backup", "Dorvane.conf.before", "Dorvane.conf.2026v1", "Dorvane.conf.mine00",
        "Dorvane.conf.AbC123", "Dorvane.conf.bak",    "Other.conf.AbC123"};
    for (const std::string& copy : copies) WriteFile(dir.file("Meltrin/" + copy), "mine");
    struct stat before {};
    ASSERT_EQ(stat(path.c_str(), &before), 0);

    SettingsFile file(path);
    ASSERT_TRUE(file.open());
    ASSERT_TRUE(file.writeAll({{"Alarme", "Activée"}, {"Heure", "07"}, {"Minutes", "30"}}));
    EXPECT_EQ(ReadFile(path), "# mine\n[Dorvane]\nAlarme=Activée\nHeure=07\nMinutes=30\n");
    struct stat after {};
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino) << "replaced by a rename, not rewritten in place";
    for (const std::string& copy : copies) {
        EXPECT_TRUE(test::FileExists(dir.file("Meltrin/" + copy))) << copy;
        EXPECT_EQ(ReadFile(dir.file("Meltrin/" + copy)), "mine") << copy;
    }
    // Nothing else beside the file: the save left nothing behind.
    EXPECT_EQ(test::Run({"sh", "-c",
                         "test $(ls -A '" + dir.file("Meltrin") +
                             "' | wc -l) = " + std::to_string(copies.size() + 1)}),
              0);
    // A value that cannot be stored keeps the whole batch out.
    EXPECT_FALSE(file.writeAll({{"Alarme", "Désactivée"}, {"Son", "/l\xe9.mp3"}}));
    EXPECT_EQ(file.query("Alarme").data, "Activée");
}

// The settings file as a link into the user's own folder: saved through the link, and the
// files beside the link's target are never looked at.
TEST_F(SettingsFileTest, FilesBesideALinksTargetAreNeverRemoved) {
    mkdir(dir.file("dotfiles").c_str(), 0700);
    mkdir(dir.file("Meltrin").c_str(), 0700);
    WriteFile(dir.file("dotfiles/dorvane.conf"), "[Dorvane]\nAlarme=Désactivée\n");
    ASSERT_EQ(symlink(dir.file("dotfiles/dorvane.conf").c_str(), path.c_str()), 0);
    const std::vector<std::string> beside = {"dorvane.conf.backup", "dorvane.conf.Ab12Cd",
                                             "dorvane.conf.before", "Dorvane.conf.Ab12Cd"};
    for (const std::string& name : beside) WriteFile(dir.file("dotfiles/" + name), "mine");

    SettingsFile file(path);
    ASSERT_TRUE(file.create());
    ASSERT_TRUE(file.write("Alarme", "Activée"));
    EXPECT_EQ(ReadFile(dir.file("dotfiles/dorvane.conf")), "[Dorvane]\nAlarme=Activée\n");
    for (const std::string& name : beside)
        EXPECT_TRUE(test::FileExists(dir.file("dotfiles/" + name))) << name;
}

// What a save that was cut short leaves (the clock's own marked name, of a process that has
// ended) goes at the next save; the same name of a running process, or as a link, stays.
TEST_F(SettingsFileTest, OnlyLeftoversOfTheClocksOwnEndedSavesAreRemoved) {
    givenFile("[Dorvane]\n");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) _exit(0);
    ASSERT_EQ(waitpid(child, nullptr, 0), child);  // now a process id no process has
    const std::string ended = TemporaryNameFor("Dorvane.conf", child);
    const std::string running = TemporaryNameFor("Dorvane.conf", getppid());
    const std::string endedLink = TemporaryNameFor("Dorvane.conf", child + 1000000);
    WriteFile(dir.file("Meltrin/" + ended), "[Dorvane]\nAlarme=old\n");
    WriteFile(dir.file("Meltrin/" + running), "[Dorvane]\nAlarme=saving\n");
    WriteFile(dir.file("elsewhere"), "mine");
    ASSERT_EQ(symlink(dir.file("elsewhere").c_str(), dir.file("Meltrin/" + endedLink).c_str()), 0);

    SettingsFile file(path);
    ASSERT_TRUE(file.open());
    ASSERT_TRUE(file.write("Alarme", "Activée"));
    EXPECT_FALSE(test::FileExists(dir.file("Meltrin/" + ended)));
    EXPECT_TRUE(test::FileExists(dir.file("Meltrin/" + running)));
    struct stat link {};
    EXPECT_EQ(lstat(dir.file("Meltrin/" + endedLink).c_str(), &link), 0);
    EXPECT_EQ(ReadFile(dir.file("elsewhere")), "mine");
}

// A line the reader cannot use is kept in the file as a comment that says so, and counted;
// everything else stays byte for byte.
TEST_F(SettingsFileTest, LinesThatCannotBeReadAreKeptAsCommentsAndCounted) {
    const std::string mark(kUnreadableMark);
    struct Case {
        const char* what;
        std::string contents;
        std::string saved;  // after writing Alarme=Activée
        std::vector<int> lines;
    };
    const Case cases[] = {
        {"a stray line",
         "[Dorvane]\nnot a key line\nAlarme=x\n",
         "[Dorvane]\n" + mark + "not a key line\nAlarme=Activée\n",
         {2}},
        {"keys before the group",
         "Heure=23\n[Dorvane]\nAlarme=x\n",
         mark + "Heure=23\n[Dorvane]\nAlarme=Activée\n",
         {1}},
        {"a group name GLib refuses, and its keys",
         "[Dorvane]\nAlarme=x\n[Ot\x01her]\nk=1\n# note\n[Other]\nk=2\n",
         "[Dorvane]\nAlarme=Activée\n" + mark + "[Ot\x01her]\n" + mark +
             "k=1\n# note\n[Other]\nk=2\n",
         {3, 4}},
        {"bytes that are not UTF-8",
         "[Dorvane]\n\xff\xfe\r\nAlarme=x\r\n",
         "[Dorvane]\n" + mark + "\xff\xfe\r\nAlarme=Activée\r\n",
         {2}},
        {"a comment that is not UTF-8 is a comment",
         "# \xff\n[Dorvane]\n",
         "# \xff\n[Dorvane]\nAlarme=Activée\n",
         {}},
        {"an encoding GLib refuses",
         "[Dorvane]\nEncoding=latin1\n",
         "[Dorvane]\nAlarme=Activée\n" + mark + "Encoding=latin1\n",
         {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        givenFile(c.contents);
        SettingsFile file(path);
        ASSERT_TRUE(file.open());
        EXPECT_EQ(file.unreadableLines(), c.lines);
        ASSERT_TRUE(file.write("Alarme", "Activée"));
        EXPECT_EQ(ReadFile(path), c.saved);
        SettingsFile again(path);
        ASSERT_TRUE(again.open());
        EXPECT_EQ(again.unreadableLines(), std::vector<int>{}) << "told once: now a comment";
    }
}

// The settings file may be a link to a file the user shares with other programs: a save
// through it keeps every line of that file.
TEST_F(SettingsFileTest, ASaveThroughALinkKeepsEveryLineOfItsTarget) {
    mkdir(dir.file("dotfiles").c_str(), 0700);
    mkdir(dir.file("Meltrin").c_str(), 0700);
    const std::string shared =
        "# my settings of several programs\n"
        "[Other]\n"
        "colour blue\n"
        "size = 12\n"
        "\xe9t\xe9=latin-1\n"
        "[Dorvane]\n"
        "Alarme=Désactivée\n";
    WriteFile(dir.file("dotfiles/shared.ini"), shared);
    ASSERT_EQ(symlink(dir.file("dotfiles/shared.ini").c_str(), path.c_str()), 0);
    SettingsFile file(path);
    ASSERT_TRUE(file.open());
    ASSERT_TRUE(file.write("Alarme", "Activée"));
    const std::string saved = ReadFile(dir.file("dotfiles/shared.ini"));
    for (const std::string line : {"# my settings of several programs", "[Other]", "colour blue",
                                   "size = 12", "\xe9t\xe9=latin-1", "[Dorvane]", "Alarme=Activée"})
        EXPECT_NE(saved.find(line + "\n"), std::string::npos) << line << "\n" << saved;
}

// Reading, saving and reading again gives the same values, and GLib's loader takes every
// file written. Cases a fuzzer found: a value ending in two carriage returns, a last line
// without its end, blanks GLib drops, names GLib refuses.
TEST_F(SettingsFileTest, ASaveGivesAFileGlibTakesWithTheSameValues) {
    struct Case {
        const char* what;
        std::string contents;
        std::vector<std::pair<std::string, std::string>> reads;  // name, text ("-": missing)
    };
    const Case cases[] = {
        {"a value ending in CR CR LF",
         "[Dorvane]\nSon=v\r\r\nHeure=07\n",
         {{"Son", "v\r"}, {"Heure", "07"}}},
        {"a last line ending in CR", "[Dorvane]\nHeure=07\nSon=v\r", {{"Son", "v\r"}}},
        {"a vertical tab first", "[Dorvane]\nSon=\vv\n", {{"Son", "\vv"}}},
        {"a form feed first", "[Dorvane]\nSon=\fv\n", {{"Son", "v"}}},
        {"a group name with a control character",
         "[Dorvane]\nHeure=07\n[Dorv\x01]\nSon=x\n",
         {{"Heure", "07"}, {"Son", "-"}}},
        {"a form feed after a group",
         "[Dorvane]\f\nHeure=07\n[Dorvane]\nSon=x\n",
         {{"Heure", "-"}, {"Son", "x"}}},
        {"a key name GLib refuses",
         "[Dorvane]\na]b=1\nk[d e]=2\nk[de]x=3\nHeure=07\n",
         {{"Heure", "07"}}},
        {"a locale key", "[Dorvane]\nSon[fr]=a\nSon=b\n", {{"Son", "b"}}},
        {"an encoding GLib refuses", "[Dorvane]\nEncoding=latin1\nHeure=07\n", {{"Heure", "07"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        givenFile(c.contents);
        std::string firstSave;
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round == 0 ? "read" : "read after the save");
            SettingsFile file(path);
            ASSERT_TRUE(file.open());
            for (const auto& [name, text] : c.reads) {
                const StoredValue value = file.query(name);
                EXPECT_EQ(value.status, text == "-" ? Status::Missing : Status::Text) << name;
                EXPECT_EQ(value.data, text == "-" ? "" : text) << name;
            }
            ASSERT_TRUE(file.write("Bouton", "Masqué"));
            if (round == 1) {
                EXPECT_EQ(ReadFile(path), firstSave) << "a second save changes it";
            }
            firstSave = ReadFile(path);
        }
        GKeyFile* keys = g_key_file_new();
        GError* error = nullptr;
        EXPECT_TRUE(g_key_file_load_from_file(keys, path.c_str(), G_KEY_FILE_NONE, &error))
            << (error ? error->message : "") << "\n"
            << ReadFile(path);
        g_clear_error(&error);
        for (const auto& [name, text] : c.reads) {
            gchar* got = g_key_file_get_string(keys, "Dorvane", name.c_str(), nullptr);
            EXPECT_EQ(got ? std::string(got) : "-", text) << "GLib's " << name;
            g_free(got);
        }
        g_key_file_unref(keys);
    }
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
