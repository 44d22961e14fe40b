// The resume watch on a private message bus: the login manager's
// PrepareForSleep(false) calls the handler, going to sleep and other senders
// do not, and no bus at all is no failure.
#include "platform/linux/resume_watch.h"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "backend/helpers.h"
#include "support/temp_dir.h"

namespace dorvane {
namespace {

// A dbus-daemon of our own, ended with the test.
class PrivateBus {
  public:
    PrivateBus() {
        if (!test::HaveProgram("dbus-daemon")) return;
        pid_ = test::Start({"dbus-daemon", "--session", "--nofork", "--print-address=1"},
                           dir_.file("address"));
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < until) {
            const std::string text = test::FileExists(dir_.file("address"))
                                         ? test::ReadFile(dir_.file("address"))
                                         : std::string();
            if (!text.empty() && text.back() == '\n') {
                address_ = text.substr(0, text.size() - 1);
                break;
            }
            g_usleep(20000);
        }
    }
    ~PrivateBus() { stop(); }
    // Ends the daemon, as when the bus goes away under its clients.
    void stop() {
        if (pid_ > 0) test::Stop(pid_);
        pid_ = -1;
    }
    const std::string& address() const { return address_; }

  private:
    testing::TempDir dir_;
    int pid_ = -1;
    std::string address_;
};

// A client of the bus that may own a name and send signals.
class Sender {
  public:
    explicit Sender(const std::string& address) {
        bus_ = g_dbus_connection_new_for_address_sync(
            address.c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, nullptr);
    }
    ~Sender() {
        if (bus_) g_object_unref(bus_);
    }
    bool own(const char* name) {
        GVariant* reply = g_dbus_connection_call_sync(
            bus_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
            "RequestName", g_variant_new("(su)", name, 0u), G_VARIANT_TYPE("(u)"),
            G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
        if (!reply) return false;
        guint32 result = 0;
        g_variant_get(reply, "(u)", &result);
        g_variant_unref(reply);
        return result == 1;  // primary owner
    }
    // Broadcast, or sent straight to one client when `to` is given.
    void prepareForSleep(bool sleeping, const char* interface = "org.freedesktop.login1.Manager",
                         const char* to = nullptr) {
        g_dbus_connection_emit_signal(bus_, to, "/org/freedesktop/login1", interface,
                                      "PrepareForSleep", g_variant_new("(b)", sleeping), nullptr);
        g_dbus_connection_flush_sync(bus_, nullptr, nullptr);
    }
    // A forged word of the bus daemon, sent straight to `to`: "the login manager is now me".
    void claimLoginManager(const char* to) {
        g_dbus_connection_emit_signal(bus_, to, "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                      "NameOwnerChanged",
                                      g_variant_new("(sss)", "org.freedesktop.login1", "",
                                                    g_dbus_connection_get_unique_name(bus_)),
                                      nullptr);
        g_dbus_connection_flush_sync(bus_, nullptr, nullptr);
    }
    // The unique names of the other clients of the bus.
    std::vector<std::string> others() {
        std::vector<std::string> names;
        GVariant* reply = g_dbus_connection_call_sync(
            bus_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
            "ListNames", nullptr, G_VARIANT_TYPE("(as)"), G_DBUS_CALL_FLAGS_NONE, 5000, nullptr,
            nullptr);
        if (!reply) return names;
        GVariantIter* iter = nullptr;
        const gchar* name = nullptr;
        g_variant_get(reply, "(as)", &iter);
        while (g_variant_iter_next(iter, "&s", &name)) {
            if (name[0] == ':' && g_strcmp0(name, g_dbus_connection_get_unique_name(bus_)) != 0)
                names.emplace_back(name);
        }
        g_variant_iter_free(iter);
        g_variant_unref(reply);
        return names;
    }
    bool ok() const { return bus_ != nullptr; }

  private:
    GDBusConnection* bus_ = nullptr;
};

// Runs the default main context for `ms` milliseconds.
void Spin(int ms) {
    const gint64 until = g_get_monotonic_time() + ms * 1000;
    while (g_get_monotonic_time() < until) {
        g_main_context_iteration(nullptr, FALSE);
        g_usleep(2000);
    }
}

TEST(ResumeWatchTest, ThePrepareForSleepSignalOfTheLoginManager) {
    PrivateBus bus;
    if (bus.address().empty()) GTEST_SKIP() << "no dbus-daemon";
    int resumes = 0;
    ResumeWatch watch([&resumes] { ++resumes; }, bus.address());
    ASSERT_TRUE(watch.listening());

    Sender stranger(bus.address());
    ASSERT_TRUE(stranger.ok());
    stranger.prepareForSleep(false);  // not the login manager
    Spin(300);
    EXPECT_EQ(resumes, 0);

    Sender login(bus.address());
    ASSERT_TRUE(login.own("org.freedesktop.login1"));
    login.prepareForSleep(true);  // going to sleep
    login.prepareForSleep(false, "org.example.Other");
    Spin(300);
    EXPECT_EQ(resumes, 0);
    login.prepareForSleep(false);  // woken up
    Spin(300);
    EXPECT_EQ(resumes, 1);
}

// The bus daemon hands a client any signal sent straight to it, whatever its match rules:
// only the name's owner of the moment speaks for the login manager.
TEST(ResumeWatchTest, OnlyTheOwnerOfTheLoginManagersNameIsHeard) {
    PrivateBus bus;
    if (bus.address().empty()) GTEST_SKIP() << "no dbus-daemon";
    int resumes = 0;
    ResumeWatch watch([&resumes] { ++resumes; }, bus.address());
    ASSERT_TRUE(watch.listening());
    Sender stranger(bus.address());
    ASSERT_TRUE(stranger.ok());
    const std::vector<std::string> others = stranger.others();
    ASSERT_EQ(others.size(), 1u);  // the watch
    const char* watcher = others[0].c_str();

    auto login = std::make_unique<Sender>(bus.address());
    ASSERT_TRUE(login->own("org.freedesktop.login1"));
    Spin(100);
    stranger.prepareForSleep(false, "org.freedesktop.login1.Manager", watcher);
    stranger.claimLoginManager(watcher);
    stranger.prepareForSleep(false, "org.freedesktop.login1.Manager", watcher);
    Spin(300);
    EXPECT_EQ(resumes, 0);

    // The login manager restarts under a new unique name.
    login.reset();
    Sender restarted(bus.address());
    ASSERT_TRUE(restarted.own("org.freedesktop.login1"));
    Spin(100);
    restarted.prepareForSleep(false);
    Spin(300);
    EXPECT_EQ(resumes, 1);
}

// A bus that goes away while watched ends the watch, not the program, and leaves nothing
// behind in the main context to wake it again and again.
TEST(ResumeWatchTest, ABusThatGoesAwayEndsTheWatch) {
    PrivateBus bus;
    if (bus.address().empty()) GTEST_SKIP() << "no dbus-daemon";
    int resumes = 0;
    ResumeWatch watch([&resumes] { ++resumes; }, bus.address());
    ASSERT_TRUE(watch.listening());
    bus.stop();
    Spin(300);
    EXPECT_FALSE(watch.listening());
    EXPECT_FALSE(g_main_context_pending(nullptr));
    EXPECT_EQ(resumes, 0);
}

// Without an address the watch is on the system bus, found as every D-Bus client finds it.
TEST(ResumeWatchTest, TheSystemBusByDefault) {
    PrivateBus bus;
    if (bus.address().empty()) GTEST_SKIP() << "no dbus-daemon";
    test::ScopedEnv system("DBUS_SYSTEM_BUS_ADDRESS", bus.address());
    int resumes = 0;
    ResumeWatch watch([&resumes] { ++resumes; });
    ASSERT_TRUE(watch.listening());
    Sender login(bus.address());
    ASSERT_TRUE(login.own("org.freedesktop.login1"));
    login.prepareForSleep(false);
    Spin(300);
    EXPECT_EQ(resumes, 1);
}

TEST(ResumeWatchTest, NoBusIsNoFailure) {
    testing::TempDir dir;
    int resumes = 0;
    ResumeWatch watch([&resumes] { ++resumes; }, "unix:path=" + dir.file("no-bus"));
    EXPECT_FALSE(watch.listening());
    test::ScopedEnv system("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=" + dir.file("no-system-bus"));
    ResumeWatch onSystemBus([&resumes] { ++resumes; });
    EXPECT_FALSE(onSystemBus.listening());
    Spin(50);
    EXPECT_EQ(resumes, 0);
}

}  // namespace
}  // namespace dorvane
