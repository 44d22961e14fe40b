#include "platform/linux/resume_watch.h"

#include <glib.h>
#include <poll.h>
#include <systemd/sd-bus.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace dorvane {

namespace {
constexpr const char* kLogin = "org.freedesktop.login1";
constexpr const char* kManager = "org.freedesktop.login1.Manager";
constexpr const char* kPath = "/org/freedesktop/login1";
constexpr const char* kBusDriver = "org.freedesktop.DBus";
// Who owns the login manager's name: its unique name may change when it restarts.
constexpr const char* kOwnerChanged =
    "type='signal',sender='org.freedesktop.DBus',path='/org/freedesktop/DBus',"
    "interface='org.freedesktop.DBus',member='NameOwnerChanged',arg0='org.freedesktop.login1'";
}  // namespace

struct ResumeWatch::Impl {
    // The bus fd and sd-bus's time-out, watched in a GLib main context.
    struct BusSource {
        GSource base;
        Impl* impl;
        gpointer fd;
    };

    std::function<void()> onResume;
    sd_bus* bus = nullptr;
    sd_bus_slot* sleepSlot = nullptr;
    sd_bus_slot* ownerSlot = nullptr;
    // The unique name that owns org.freedesktop.login1, empty while nobody does.
    std::string loginOwner;
    GMainContext* context = nullptr;
    GSource* source = nullptr;

    // sd-bus passes a signal from any unique name through a match on a well-known sender, and
    // the bus daemon delivers a signal sent straight to this connection whatever the matches:
    // the sender is checked here against the name's owner.
    static int OnPrepareForSleep(sd_bus_message* message, void* self, sd_bus_error*) {
        auto* impl = static_cast<Impl*>(self);
        const char* sender = sd_bus_message_get_sender(message);
        if (sender == nullptr || impl->loginOwner.empty() || impl->loginOwner != sender) return 0;
        if (!sd_bus_message_has_signature(message, "b")) return 0;
        int sleeping = 1;
        if (sd_bus_message_read(message, "b", &sleeping) < 0) return 0;
        if (!sleeping && impl->onResume) impl->onResume();
        return 0;
    }

    static int OnOwnerChanged(sd_bus_message* message, void* self, sd_bus_error*) {
        auto* impl = static_cast<Impl*>(self);
        const char* sender = sd_bus_message_get_sender(message);
        if (sender == nullptr || std::strcmp(sender, kBusDriver) != 0) return 0;
        const char* name = nullptr;
        const char* oldOwner = nullptr;
        const char* newOwner = nullptr;
        if (sd_bus_message_read(message, "sss", &name, &oldOwner, &newOwner) < 0) return 0;
        if (std::strcmp(name, kLogin) == 0) impl->loginOwner = newOwner;
        return 0;
    }

    static gboolean Dispatch(GSource* source, GSourceFunc, gpointer) {
        Impl* impl = reinterpret_cast<BusSource*>(source)->impl;
        int processed = 0;
        while ((processed = sd_bus_process(impl->bus, nullptr)) > 0) {
        }
        if (processed < 0 || !sd_bus_is_open(impl->bus)) {
            // The bus went away: stop watching, the ticks see the wake-up instead.
            impl->loginOwner.clear();
            return G_SOURCE_REMOVE;
        }
        impl->updateSource();
        return G_SOURCE_CONTINUE;
    }

    // What sd-bus waits for now: readable always, writable while messages are queued,
    // and its time-out (0 when messages already read wait to be dispatched).
    void updateSource() {
        const int events = sd_bus_get_events(bus);
        int condition = G_IO_IN | G_IO_HUP | G_IO_ERR;
        if (events > 0 && (events & POLLOUT)) condition |= G_IO_OUT;
        auto* watched = reinterpret_cast<BusSource*>(source);
        g_source_modify_unix_fd(source, watched->fd, static_cast<GIOCondition>(condition));
        std::uint64_t until = UINT64_MAX;
        if (sd_bus_get_timeout(bus, &until) < 0 || until == UINT64_MAX) {
            g_source_set_ready_time(source, -1);
        } else {
            // sd-bus and GLib both count CLOCK_MONOTONIC microseconds.
            g_source_set_ready_time(
                source, static_cast<gint64>(std::min<std::uint64_t>(until, G_MAXINT64)));
        }
    }

    // The owner of the login manager's name now; later changes come by OnOwnerChanged.
    void readLoginOwner() {
        sd_bus_message* reply = nullptr;
        sd_bus_error error = SD_BUS_ERROR_NULL;
        if (sd_bus_call_method(bus, kBusDriver, "/org/freedesktop/DBus", kBusDriver, "GetNameOwner",
                               &error, &reply, "s", kLogin) >= 0) {
            const char* owner = nullptr;
            if (sd_bus_message_read(reply, "s", &owner) >= 0) loginOwner = owner;
        }
        sd_bus_error_free(&error);  // NameHasNoOwner: no login manager yet
        sd_bus_message_unref(reply);
    }

    void subscribe() {
        if (sd_bus_add_match(bus, &ownerSlot, kOwnerChanged, &Impl::OnOwnerChanged, this) < 0 ||
            sd_bus_match_signal(bus, &sleepSlot, kLogin, kPath, kManager, "PrepareForSleep",
                                &Impl::OnPrepareForSleep, this) < 0) {
            release();
            return;
        }
        readLoginOwner();

        static GSourceFuncs funcs = {nullptr, nullptr, &Impl::Dispatch, nullptr, nullptr, nullptr};
        source = g_source_new(&funcs, sizeof(BusSource));
        auto* watched = reinterpret_cast<BusSource*>(source);
        watched->impl = this;
        watched->fd = g_source_add_unix_fd(source, sd_bus_get_fd(bus), G_IO_IN);
        g_source_set_name(source, "dorvane resume watch");
        updateSource();
        context = g_main_context_ref_thread_default();
        g_source_attach(source, context);
    }

    void release() {
        if (source) {
            g_source_destroy(source);
            g_source_unref(source);
            source = nullptr;
        }
        if (context) {
            g_main_context_unref(context);
            context = nullptr;
        }
        sleepSlot = sd_bus_slot_unref(sleepSlot);
        ownerSlot = sd_bus_slot_unref(ownerSlot);
        // Closing the connection drops its matches at the bus daemon too.
        bus = sd_bus_close_unref(bus);
    }

    bool listening() const {
        return source != nullptr && !g_source_is_destroyed(source) && sleepSlot != nullptr;
    }

    ~Impl() { release(); }
};

ResumeWatch::ResumeWatch(std::function<void()> onResume) : impl_(std::make_unique<Impl>()) {
    impl_->onResume = std::move(onResume);
    if (sd_bus_open_system(&impl_->bus) < 0) {
        impl_->bus = nullptr;  // no system bus: the ticks see the wake-up instead
        return;
    }
    impl_->subscribe();
}

ResumeWatch::ResumeWatch(std::function<void()> onResume, const std::string& busAddress)
    : impl_(std::make_unique<Impl>()) {
    impl_->onResume = std::move(onResume);
    sd_bus* bus = nullptr;
    if (sd_bus_new(&bus) < 0) return;
    if (sd_bus_set_address(bus, busAddress.c_str()) < 0 || sd_bus_set_bus_client(bus, 1) < 0 ||
        sd_bus_start(bus) < 0) {
        sd_bus_unref(bus);
        return;
    }
    impl_->bus = bus;
    impl_->subscribe();
}

ResumeWatch::~ResumeWatch() = default;

bool ResumeWatch::listening() const {
    return impl_->listening();
}

}  // namespace dorvane
