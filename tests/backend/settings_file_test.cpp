// The settings keyfile for real, in a private folder.
#include "platform/linux/settings_file.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "backend/temp_dir.h"

namespace dorvane {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;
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
        EXPECT_EQ(SettingsFile::DefaultPath(), dir.path() + "/Meltrin/Dorvane.conf");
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
    EXPECT_EQ(ReadFile(path), "[Dorvane]\n\n[Autre]\nHeure=07\n");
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

// A file that is not a keyfile is a read failure, never a crash, and is not overwritten.
TEST_F(SettingsFileTest, GarbageFileReadsAsReadErrorAndIsKept) {
    const std::vector<std::string> garbage = {
        std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16),
        "Alarme=Activée\n",  // a value before any group
        "[Dorvane]\nAlarme\n",
        "[Dorvane\nAlarme=Activée\n",
    };
    for (const std::string& contents : garbage) {
        givenFile(contents);
        SettingsFile file(path);
        ASSERT_TRUE(file.open());
        EXPECT_EQ(file.query("Alarme").status, Status::ReadError) << contents;
        EXPECT_FALSE(file.write("Alarme", "Désactivée"));
        EXPECT_FALSE(file.remove("Alarme"));
        EXPECT_EQ(ReadFile(path), contents);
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
    // GLib sets the file's opening comment off by a blank line; nothing else moves.
    const std::string expected =
        "# Settings of the clock\n"
        "\n"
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
// cannot be made. Runs in a child process that drops root, since root may write anything.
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
        if (again.open()) failures |= 16;  // a read-only file opens as no key
        if (again.query("Alarme").status != Status::Missing) failures |= 32;
        _exit(failures);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    chmod(dir.file("Meltrin").c_str(), 0700);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "failure bits (see the child's checks)";
    EXPECT_EQ(ReadFile(path), contents);
}

}  // namespace
}  // namespace dorvane
