#include "platform/linux/url_opener.h"

#include <glib.h>

#include "ports/web_address.h"

namespace dorvane {

bool UrlOpener::IsWebAddress(const std::string& url) {
    return dorvane::IsWebAddress(url) &&
           g_utf8_validate(url.data(), static_cast<gssize>(url.size()), nullptr);
}

void UrlOpener::openUrl(const std::string& url) {
    if (!IsWebAddress(url)) return;
    gchar* argv[] = {const_cast<gchar*>("xdg-open"), const_cast<gchar*>(url.c_str()), nullptr};
    GError* error = nullptr;
    // Without G_SPAWN_DO_NOT_REAP_CHILD GLib forks an intermediate child that it waits for
    // at once, so xdg-open is reparented and never left as a zombie of ours.
    g_spawn_async(nullptr, argv, nullptr,
                  static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_STDIN_FROM_DEV_NULL),
                  nullptr, nullptr, nullptr, &error);
    g_clear_error(&error);
}

}  // namespace dorvane
