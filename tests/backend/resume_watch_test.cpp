// The resume watch on a private message bus: the login manager's
// PrepareForSleep(false) calls the handler, going to sleep and other senders
// do not, and no bus at all is no failure.
#include "platform/linux/resume_watch.h"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>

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
    ~PrivateBus() {
        if (pid_ > 0) test::Stop(pid_);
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
    void prepareForSleep(bool sleeping, const char* interface = "org.freedesktop.login1.Manager") {
        g_dbus_connection_emit_signal(bus_, nullptr, "/org/freedesktop/login1", interface,
                                      "PrepareForSleep", g_variant_new("(b)", sleeping), nullptr);
        g_dbus_connection_flush_sync(bus_, nullptr, nullptr);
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

TEST(ResumeWatchTest, NoBusIsNoFailure) {
    testing::TempDir dir;
    int resumes = 0;
    ResumeWatch watch([&resumes] { ++resumes; }, "unix:path=" + dir.file("no-bus"));
    EXPECT_FALSE(watch.listening());
    Spin(50);
    EXPECT_EQ(resumes, 0);
}

}  // namespace
}  // namespace dorvane
