// The base directories as the environment gives them at each call, and the account's home.
#include "platform/linux/xdg_paths.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "backend/helpers.h"

namespace dorvane {
namespace {

// Sets the variable to the value, or removes it for nullptr, until the end of the scope.
class EnvOrUnset {
  public:
    // Holds the variable through one ScopedEnv, built with a value or with the name alone. An
    // empty string is a value too, so "" leaves the variable set but empty, which the tests treat
    // as a different case from unset.
    EnvOrUnset(const char* name, const char* value) {
        if (value != nullptr) {
            env_.emplace(name, value);
        } else {
            env_.emplace(name);
        }
    }

  private:
    // Optional because the constructor body picks which form to build; it is always filled by
    // then, and its destruction ends the change.
    std::optional<test::ScopedEnv> env_;
};

// GLib has read (and kept) every base directory before each test; the answers must still
// follow the environment of the moment.
class XdgPathsTest : public ::testing::Test {
  protected:
    // The results are dropped on purpose: the calls matter only for what GLib keeps. Code that
    // passed on GLib's kept answers would return the folders from before a case changed the
    // environment.
    void SetUp() override {
        g_get_home_dir();
        g_get_user_config_dir();
        g_get_user_data_dir();
        g_get_system_data_dirs();
    }
};

TEST_F(XdgPathsTest, UserFoldersFollowTheEnvironmentAndIgnoreRelativeValues) {
    const std::string account = AccountHome();
    // An empty home would turn the expected paths of the last three rows into "/.config" and
    // "/.local/share".
    ASSERT_FALSE(account.empty()) << "this user has no home in the password database";
    struct Case {
        const char* home;
        const char* config;
        const char* data;
        std::string expectedConfig;
        std::string expectedData;
    };
    // Each folder is resolved on its own: with HOME empty and XDG_CONFIG_HOME "/x/conf", the
    // config folder is "/x/conf" while the data folder falls back to the account's home. A
    // relative HOME is passed over in the same way as an unset one.
    const Case cases[] = {
        {"/home/somebody", "/x/conf", "/x/data", "/x/conf", "/x/data"},
        {"/home/somebody", nullptr, nullptr, "/home/somebody/.config",
         "/home/somebody/.local/share"},
        {"/home/somebody", "", "", "/home/somebody/.config", "/home/somebody/.local/share"},
        {"/home/somebody", "conf", "x/data", "/home/somebody/.config",
         "/home/somebody/.local/share"},
        {nullptr, nullptr, nullptr, account + "/.config", account + "/.local/share"},
        {"relative/home", nullptr, nullptr, account + "/.config", account + "/.local/share"},
        {"", "/x/conf", nullptr, "/x/conf", account + "/.local/share"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "HOME=" << (c.home ? c.home : "(unset)")
                     << " XDG_CONFIG_HOME=" << (c.config ? c.config : "(unset)")
                     << " XDG_DATA_HOME=" << (c.data ? c.data : "(unset)"));
        // These three live for one pass of the loop, so no row sees the values of the row before.
        EnvOrUnset home("HOME", c.home);
        EnvOrUnset config("XDG_CONFIG_HOME", c.config);
        EnvOrUnset data("XDG_DATA_HOME", c.data);
        EXPECT_EQ(XdgConfigHome(), c.expectedConfig);
        EXPECT_EQ(XdgDataHome(), c.expectedData);
    }
}

TEST_F(XdgPathsTest, SystemDataFoldersFollowTheEnvironmentAndKeepOnlyAbsoluteOnes) {
    using Dirs = std::vector<std::string>;
    const Dirs defaults = {"/usr/local/share", "/usr/share"};
    // "/a::relative:/b/:" splits into "/a", "", "relative", "/b/" and ""; the two absolute parts
    // stay, in order and with the trailing slash kept. The defaults stand in only for an unset or
    // empty variable: ":" has nothing usable yet gives an empty list.
    const struct {
        const char* value;
        Dirs expected;
    } cases[] = {
        {nullptr, defaults},
        {"", defaults},
        {"/opt/share", {"/opt/share"}},
        {"/a::relative:/b/:", {"/a", "/b/"}},
        {":", {}},
        {"share:./x", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(unset)");
        EnvOrUnset dirs("XDG_DATA_DIRS", c.value);
        EXPECT_EQ(XdgDataDirs(), c.expected);
    }
}

TEST_F(XdgPathsTest, AccountHomeIsThePasswordDatabasesWhateverHomeSays) {
    const passwd* entry = getpwuid(geteuid());
    ASSERT_NE(entry, nullptr);
    ASSERT_NE(entry->pw_dir, nullptr);
    // An absolute path, so it cannot be passed over merely for being relative.
    test::ScopedEnv home("HOME", "/home/somebody-else");
    EXPECT_EQ(AccountHome(), entry->pw_dir);
}

}  // namespace
}  // namespace dorvane
