#include "platform/linux/url_opener.h"

#include <glib.h>

#include <cstring>

namespace dorvane {

bool UrlOpener::IsWebAddress(const std::string& url) {
    const auto has_prefix = [&url](const char* prefix) {
        return g_ascii_strncasecmp(url.c_str(), prefix, strlen(prefix)) == 0;
    };
    const std::size_t rest = has_prefix("http://") ? 7 : has_prefix("https://") ? 8 : 0;
    if (rest == 0 || url.size() == rest) return false;
    for (const char c : url) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7F) return false;
    }
    return g_utf8_validate(url.data(), static_cast<gssize>(url.size()), nullptr);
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
