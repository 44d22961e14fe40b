// Web addresses handed to a stand-in xdg-open found first on PATH.
#include "platform/linux/url_opener.h"

#include <dirent.h>
#include <glib.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "backend/helpers.h"
#include "support/temp_dir.h"

namespace dorvane {
namespace {

using testing::TempDir;

// Children of this process that have ended but were never waited for.
int ZombieChildren() {
    int zombies = 0;
    DIR* proc = opendir("/proc");
    while (dirent* entry = readdir(proc)) {
        const std::string stat = test::ReadFile(std::string("/proc/") + entry->d_name + "/stat");
        const auto close = stat.rfind(')');
        if (close == std::string::npos) continue;
        char state = 0;
        int parent = 0;
        if (std::sscanf(stat.c_str() + close + 1, " %c %d", &state, &parent) == 2 && state == 'Z' &&
            parent == getpid()) {
            ++zombies;
        }
    }
    closedir(proc);
    return zombies;
}

TEST(UrlOpenerTest, OnlyWebAddressesReachXdgOpenAsOneArgument) {
    TempDir dir;
    const std::string record = dir.file("record");
    const std::string fake = dir.file("xdg-open");
    test::WriteFile(fake, "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" >> '" + record + "'\necho >> '" +
                              record + "'\n");
    chmod(fake.c_str(), 0700);
    const char* path = std::getenv("PATH");
    test::ScopedEnv onPath("PATH",
                           dir.path().string() + ":" + (path != nullptr ? path : "/usr/bin:/bin"));

    UrlOpener opener;
    for (const char* refused :
         {"", "ftp://example.org/", "file:///etc/passwd", "javascript:alert(1)", "-h",
          "--help http://example.org", "http://", "https://exa mple.org/", "http://a\nb",
          "mailto:x@example.org", "/home/user/page.html", "httpx://example.org"}) {
        opener.openUrl(refused);
    }
    const std::string web = "HTTPS://example.org/don?a=1&b=$HOME;`id`|x";
    opener.openUrl("http://example.org/");
    opener.openUrl(web);
    // Both were started without waiting; wait for the stand-in to have written both lines.
    const gint64 deadline = g_get_monotonic_time() + 10 * G_USEC_PER_SEC;
    while (test::ReadFile(record).find(web) == std::string::npos ||
           test::ReadFile(record).find("|http://example.org/|") == std::string::npos) {
        ASSERT_LT(g_get_monotonic_time(), deadline) << test::ReadFile(record);
        g_usleep(10000);
    }
    g_usleep(200000);  // a refused address, had it been started, would have shown up by now
    const std::string lines = test::ReadFile(record);
    EXPECT_TRUE(lines == "1|http://example.org/|\n1|" + web + "|\n" ||
                lines == "1|" + web + "|\n1|http://example.org/|\n")
        << lines;
    EXPECT_EQ(ZombieChildren(), 0);
}

TEST(UrlOpenerTest, MissingXdgOpenIsSilent) {
    TempDir dir;
    test::ScopedEnv emptyPath("PATH", dir.path());
    UrlOpener opener;
    opener.openUrl("https://example.org/");  // returns, reports nothing, leaves nothing behind
    EXPECT_EQ(ZombieChildren(), 0);
}

}  // namespace
}  // namespace dorvane
