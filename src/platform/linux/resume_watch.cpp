#include "platform/linux/resume_watch.h"

#include <gio/gio.h>

namespace dorvane {

namespace {
constexpr const char* kLogin = "org.freedesktop.login1";
constexpr const char* kManager = "org.freedesktop.login1.Manager";
constexpr const char* kPath = "/org/freedesktop/login1";
}  // namespace

struct ResumeWatch::Impl {
    std::function<void()> onResume;
    GDBusConnection* bus = nullptr;
    guint subscription = 0;

    static void OnSignal(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                         GVariant* parameters, gpointer self) {
        if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(b)"))) return;
        gboolean sleeping = TRUE;
        g_variant_get(parameters, "(b)", &sleeping);
        auto* impl = static_cast<Impl*>(self);
        if (!sleeping && impl->onResume) impl->onResume();
    }

    void subscribe(GDBusConnection* connection) {
        bus = connection;
        if (!bus) return;
        // A bus that goes away must not end the clock (the shared connection would).
        g_dbus_connection_set_exit_on_close(bus, FALSE);
        subscription = g_dbus_connection_signal_subscribe(bus, kLogin, kManager, "PrepareForSleep",
                                                          kPath, nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
                                                          &Impl::OnSignal, this, nullptr);
    }

    ~Impl() {
        if (bus && subscription) g_dbus_connection_signal_unsubscribe(bus, subscription);
        if (bus) g_object_unref(bus);
    }
};

ResumeWatch::ResumeWatch(std::function<void()> onResume) : impl_(std::make_unique<Impl>()) {
    impl_->onResume = std::move(onResume);
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SYSTEM, nullptr, &error);
    if (error) g_error_free(error);  // no system bus: the ticks see the wake-up instead
    impl_->subscribe(bus);
}

ResumeWatch::ResumeWatch(std::function<void()> onResume, const std::string& busAddress)
    : impl_(std::make_unique<Impl>()) {
    impl_->onResume = std::move(onResume);
    GError* error = nullptr;
    GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
        busAddress.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error);
    if (error) g_error_free(error);
    impl_->subscribe(bus);
}

ResumeWatch::~ResumeWatch() = default;

bool ResumeWatch::listening() const {
    return impl_->bus != nullptr && impl_->subscription != 0;
}

}  // namespace dorvane
