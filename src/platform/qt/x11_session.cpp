/*
 * Talks to the X server over Qt's own connection, for queries and window settings. The public
 * functions start from Connection(), and without one they return an empty answer or do nothing. A
 * query waits for the server's reply, which the caller owns and has to free; a setting is only
 * queued by xcb and so is flushed at once. Atoms go through one cache, and the functions that need
 * the root window take it from DefaultScreen().
 */
#include "platform/qt/x11_session.h"

#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWidget>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace dorvane::x11 {
namespace {

xcb_connection_t* Connection() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // The connection stays Qt's: it is borrowed here and must not be closed.
    return x11 ? x11->connection() : nullptr;
}

xcb_screen_t* DefaultScreen(xcb_connection_t* c, int* number) {
    // The screen number is the part after the dot of DISPLAY (":1.0"), 0 when absent.
    int wanted = 0;
    if (const char* display = std::getenv("DISPLAY")) {
        // A dot counts only after the colon, so that one in a host name is passed over: ":0.1"
        // gives screen 1, while a dotted host followed by ":1" gives 0.
        if (const char* dot = std::strrchr(display, '.'); dot && dot > std::strchr(display, ':'))
            wanted = std::atoi(dot + 1);
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; it.rem; ++i, xcb_screen_next(&it)) {
        if (i == wanted) {
            *number = i;
            return it.data;
        }
    }
    *number = 0;
    // A number beyond the last screen falls back to the first one, and the number handed back is 0
    // to match, since HasCompositor() builds a name from it.
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data;
}

xcb_atom_t Atom(xcb_connection_t* c, const std::string& name) {
    // An atom keeps its number for the life of the server: asked once (a round trip).
    static std::map<std::pair<xcb_connection_t*, std::string>, xcb_atom_t> known;
    // Atom numbers belong to a server, so the connection is part of the key.
    const auto key = std::make_pair(c, name);
    if (auto it = known.find(key); it != known.end()) return it->second;
    // The 0 after the connection lets the server create a name it does not know yet, so asking for
    // an atom does not depend on another program having used it.
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(name.size()), name.c_str()), nullptr);
    if (!reply) return XCB_ATOM_NONE;
    xcb_atom_t atom = reply->atom;
    std::free(reply);
    // A failure is not remembered, so the next call asks again.
    if (atom != XCB_ATOM_NONE) known.emplace(key, atom);
    return atom;
}

}  // namespace

bool Available() {
    return Connection() != nullptr;
}

bool HasCompositor() {
    xcb_connection_t* c = Connection();
    if (!c) return false;
    int number = 0;
    DefaultScreen(c, &number);
    // A compositing manager announces itself by owning a selection named after its screen,
    // _NET_WM_CM_S0 for screen 0. That the atom exists proves nothing, as Atom() creates it; only
    // an owner counts.
    xcb_atom_t selection = Atom(c, "_NET_WM_CM_S" + std::to_string(number));
    if (selection == XCB_ATOM_NONE) return false;
    xcb_get_selection_owner_reply_t* reply =
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr);
    if (!reply) return false;
    bool owned = reply->owner != XCB_WINDOW_NONE;
    std::free(reply);
    return owned;
}

std::optional<int> ExtensionFirstEvent(const char* name) {
    xcb_connection_t* c = Connection();
    if (!c) return std::nullopt;
    xcb_query_extension_reply_t* reply = xcb_query_extension_reply(
        c, xcb_query_extension(c, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    if (!reply) return std::nullopt;
    std::optional<int> first;
    // The server assigns the first event number when it loads an extension, so it has to be asked
    // for; an absent extension leaves the result empty.
    if (reply->present) first = reply->first_event;
    std::free(reply);
    return first;
}

std::optional<PointerState> QueryPointer() {
    xcb_connection_t* c = Connection();
    if (!c) return std::nullopt;
    int number = 0;
    xcb_screen_t* screen = DefaultScreen(c, &number);
    xcb_query_pointer_reply_t* reply =
        xcb_query_pointer_reply(c, xcb_query_pointer(c, screen->root), nullptr);
    if (!reply) return std::nullopt;
    // The mask holds the modifier keys and the other buttons as well, so the first button's bit is
    // picked out.
    PointerState state{reply->root_x, reply->root_y, (reply->mask & XCB_BUTTON_MASK_1) != 0};
    std::free(reply);
    return state;
}

std::optional<std::pair<int, int>> WindowOrigin(QWidget* window) {
    xcb_connection_t* c = Connection();
    // winId() would create a native window for a widget that has none yet, so such a widget is
    // turned away before the call.
    if (!c || !window->testAttribute(Qt::WA_WState_Created)) return std::nullopt;
    int number = 0;
    xcb_screen_t* screen = DefaultScreen(c, &number);
    const auto id = static_cast<xcb_window_t>(window->winId());
    // Translates the window's own point 0,0 to the root. This holds also when a window manager has
    // put the window inside a frame, where its plain position would be relative to that frame.
    xcb_translate_coordinates_reply_t* reply = xcb_translate_coordinates_reply(
        c, xcb_translate_coordinates(c, id, screen->root, 0, 0), nullptr);
    if (!reply) return std::nullopt;
    std::pair<int, int> origin{reply->dst_x, reply->dst_y};
    std::free(reply);
    return origin;
}

namespace {

// A CARDINAL or WINDOW list property of a window, at most `max` values.
std::vector<std::uint32_t> Values(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property,
                                  xcb_atom_t type, std::uint32_t max) {
    std::vector<std::uint32_t> values;
    // The request counts its length in units of 32 bits, so max goes in as it is.
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, type, 0, max), nullptr);
    if (!reply) return values;
    // A missing property has format 0, and one of another type comes without data; both leave the
    // list empty.
    if (reply->format == 32) {
        const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
        // The length is in bytes: 48 bytes make 12 values.
        values.assign(data, data + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return values;
}

}  // namespace

namespace {
// A window's rectangle in root coordinates; empty when the window is gone.
Rect RectOnRoot(xcb_connection_t* c, xcb_window_t window, xcb_window_t root) {
    // The geometry is used for the size alone, since its position is relative to the parent
    // window. Another program's window can vanish between the two requests, so each reply is
    // checked.
    std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr), &std::free);
    if (!geometry) return {};
    std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> at(
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, window, root, 0, 0),
                                        nullptr),
        &std::free);
    if (!at) return {};
    return {at->dst_x, at->dst_y, geometry->width, geometry->height};
}
}  // namespace

// Goes through the window manager's list of windows and turns the struts of each into rectangles
// along the screen's edges, up to four for one window. No value means that there is no X
// connection; an empty list means that no window reserves anything.
std::optional<std::vector<ReservedStrip>> ReservedStrips() {
    xcb_connection_t* c = Connection();
    if (!c) return std::nullopt;
    int number = 0;
    xcb_screen_t* screen = DefaultScreen(c, &number);
    const int rootW = screen->width_in_pixels, rootH = screen->height_in_pixels;
    const xcb_atom_t partial = Atom(c, "_NET_WM_STRUT_PARTIAL");
    const xcb_atom_t plain = Atom(c, "_NET_WM_STRUT");
    std::vector<ReservedStrip> strips;
    for (std::uint32_t window :
         Values(c, screen->root, Atom(c, "_NET_CLIENT_LIST"), XCB_ATOM_WINDOW, 4096)) {
        // The twelve values are the depths at the left, right, top and bottom, then a first and a
        // last position along each edge in the same order.
        std::vector<std::uint32_t> v = Values(c, window, partial, XCB_ATOM_CARDINAL, 12);
        if (v.size() < 12) {
            v = Values(c, window, plain, XCB_ATOM_CARDINAL, 4);
            if (v.size() < 4) continue;
            // Without the partial form a strut spans its whole edge.
            const auto lastRow = static_cast<std::uint32_t>(rootH - 1);
            const auto lastColumn = static_cast<std::uint32_t>(rootW - 1);
            v.resize(12);
            // First positions stand at the even places from 4 on and last ones at the odd places.
            // On a root of 1920 x 1080 the left and right edges run from 0 to 1079, the top and
            // bottom ones from 0 to 1919.
            v[4] = v[6] = v[8] = v[10] = 0;
            v[5] = v[7] = lastRow;
            v[9] = v[11] = lastColumn;
        }
        const Rect panel = RectOnRoot(c, window, screen->root);
        const int left = static_cast<int>(v[0]), right = static_cast<int>(v[1]);
        const int top = static_cast<int>(v[2]), bottom = static_cast<int>(v[3]);
        auto span = [](std::uint32_t from, std::uint32_t to) {
            // Both ends belong to the strip, hence the 1: from 0 to 1079 is 1080 pixels.
            return static_cast<int>(to) - static_cast<int>(from) + 1;
        };
        if (left > 0)
            strips.push_back(
                {ScreenEdge::Left, {0, static_cast<int>(v[4]), left, span(v[4], v[5])}, panel});
        // Right and bottom depths count from the far edge of the whole root, not of a single
        // monitor: a depth of 40 on a root 1920 wide starts at 1880.
        if (right > 0)
            strips.push_back({ScreenEdge::Right,
                              {rootW - right, static_cast<int>(v[6]), right, span(v[6], v[7])},
                              panel});
        if (top > 0)
            strips.push_back(
                {ScreenEdge::Top, {static_cast<int>(v[8]), 0, span(v[8], v[9]), top}, panel});
        if (bottom > 0)
            strips.push_back({ScreenEdge::Bottom,
                              {static_cast<int>(v[10]), rootH - bottom, span(v[10], v[11]), bottom},
                              panel});
    }
    return strips;
}

namespace {
// Adds or removes one or two _NET_WM_STATE atoms of a mapped top-level window: a
// client message to the root window, as EWMH asks.
void ChangeWmState(QWidget* window, bool add, const char* first, const char* second) {
    xcb_connection_t* c = Connection();
    // The message is meant for mapped windows, so a hidden one is left as it is and needs the call
    // again after it is shown.
    if (!c || !window || !window->isWindow() || !window->isVisible()) return;
    int number = 0;
    xcb_screen_t* screen = DefaultScreen(c, &number);
    constexpr std::uint32_t kRemove = 0, kAdd = 1;
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = static_cast<xcb_window_t>(window->winId());
    event.type = Atom(c, "_NET_WM_STATE");
    event.data.data32[0] = add ? kAdd : kRemove;
    event.data.data32[1] = Atom(c, first);
    event.data.data32[2] = second ? Atom(c, second) : std::uint32_t{XCB_ATOM_NONE};
    event.data.data32[3] = 1;  // source: a normal application
    // The window manager is the client that selects substructure redirection on the root, so these
    // masks bring the event to it.
    xcb_send_event(c, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    // Without the flush the message could stay in xcb's buffer until some later request sends it.
    xcb_flush(c);
}
}  // namespace

void SetSkipTaskbar(QWidget* window, bool skip) {
    ChangeWmState(window, skip, "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER");
}

void SetSkipSwitcher(QWidget* window) {
    ChangeWmState(window, true, "_KDE_NET_WM_STATE_SKIP_SWITCHER", nullptr);
}

}  // namespace dorvane::x11

namespace dorvane::x11 {

// Replaces whatever owner was set before. winId() creates a native window where there is none yet,
// so both widgets have an id to write.
void SetTransientFor(QWidget* window, QWidget* owner) {
    xcb_connection_t* c = Connection();
    if (!c || !window || !owner) return;
    const auto ownerId = static_cast<xcb_window_t>(owner->winId());
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window->winId()),
                        XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1, &ownerId);
    xcb_flush(c);
}

}  // namespace dorvane::x11

namespace dorvane::x11 {

// With no background pixmap the server does not fill exposed areas by itself, so the old content
// stays in place until the program paints; a background would be drawn first and show as a
// flicker.
void KeepContentOnExpose(QWidget* window) {
    xcb_connection_t* c = Connection();
    if (!c || !window) return;
    const std::uint32_t none = XCB_BACK_PIXMAP_NONE;
    xcb_change_window_attributes(c, static_cast<xcb_window_t>(window->winId()), XCB_CW_BACK_PIXMAP,
                                 &none);
    xcb_flush(c);
}

}  // namespace dorvane::x11
