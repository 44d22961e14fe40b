/*
 * Tells the desktop that a launched start is over by sending a line of text to the root window in
 * pieces. The id is taken from the environment, escaped into the text and cut into client messages
 * that name a short-lived window as their sender. The first piece carries the BEGIN atom and the
 * later ones the other atom, so that a receiver can tell where a text starts.
 */
#include "platform/qt/startup_notice.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace dorvane {

namespace {

// Text bytes per client message (format 8).
constexpr std::size_t kChunkBytes = 20;

xcb_atom_t Intern(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    // A failed request or a broken connection gives no reply; the caller sends nothing when it
    // gets XCB_ATOM_NONE.
    if (!reply) return XCB_ATOM_NONE;
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    return atom;
}

}  // namespace

std::string StartupRemoveMessage(std::string_view id) {
    std::string message = "remove: ID=";
    for (char ch : id) {
        // An unescaped space would end the value and a quote would open a quoted part.
        if (ch == ' ' || ch == '"' || ch == '\\') message += '\\';
        message += ch;
    }
    return message;
}

void EndStartupNotice(xcb_connection_t* c) {
    const char* id = std::getenv("DESKTOP_STARTUP_ID");
    if (id == nullptr || *id == '\0' || c == nullptr || xcb_connection_has_error(c) != 0) return;
    const std::string message = StartupRemoveMessage(id);
    ::unsetenv("DESKTOP_STARTUP_ID");

    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_atom_t begin = Intern(c, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t more = Intern(c, "_NET_STARTUP_INFO");
    if (screen == nullptr || begin == XCB_ATOM_NONE || more == XCB_ATOM_NONE) return;

    // The messages name a window of the sender's: an unmapped input-only one.
    const xcb_window_t sender = xcb_generate_id(c);
    const std::uint32_t overrideRedirect = 1;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, sender, screen->root, -100, -100, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT,
                      &overrideRedirect);
    // The text and its closing NUL, 20 bytes a message, the last padded with NULs.
    const std::size_t total = message.size() + 1;
    // A text of 45 bytes is 46 with its NUL and takes three messages, at 0, 20 and 40, with 20, 20
    // and 5 bytes of text.
    for (std::size_t at = 0; at < total; at += kChunkBytes) {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 8;
        event.window = sender;
        event.type = at == 0 ? begin : more;
        // With a text of exactly 40 bytes the third round starts at its end and copies nothing;
        // the zeroed event then carries the closing NUL alone.
        const std::size_t n = std::min(kChunkBytes, message.size() - std::min(at, message.size()));
        std::memcpy(event.data.data8, message.data() + std::min(at, message.size()), n);
        xcb_send_event(c, 0, screen->root, XCB_EVENT_MASK_PROPERTY_CHANGE,
                       reinterpret_cast<const char*>(&event));
    }
    // The server handles requests in order, so the window still exists when it takes the messages
    // that name it.
    xcb_destroy_window(c, sender);
    // Waits until the server has taken every message, before the process ends.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

}  // namespace dorvane
