// Round trips on the connection Qt already has open; none of this runs on other platforms.
#include "platform/desktop/x11_windows.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWindow>
#include <cstdlib>
#include <memory>

namespace platform {

namespace {

// xcb hands each reply back as malloc'd memory the caller must free(); Reply owns it so every
// early return below releases it.
struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }  // NOLINT(cppcoreguidelines-no-malloc)
};
template <typename T>
using Reply = std::unique_ptr<T, FreeDeleter>;

// Null when Qt is not on the X11 platform or the window has no native handle yet; each caller then
// gives up with false.
xcb_connection_t* connectionFor(const QWindow& w) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 && w.handle() ? x11->connection() : nullptr;
}

}  // namespace

bool syncPositionWithServer(QWindow& window) {
    xcb_connection_t* c = connectionFor(window);
    if (!c || !window.isVisible()) return false;
    const auto id = static_cast<xcb_window_t>(window.winId());
    // The tree query only supplies the root; translating the window's origin to the root gives its
    // absolute place in device pixels.
    Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, id), nullptr));
    if (!tree) return false;
    Reply<xcb_translate_coordinates_reply_t> at(xcb_translate_coordinates_reply(
        c, xcb_translate_coordinates(c, id, tree->root, 0, 0), nullptr));
    if (!at) return false;
    const qreal ratio = window.devicePixelRatio();
    // Device pixels to Qt's logical ones: dst 300,200 at ratio 2 becomes 150,100.
    const QPoint server(qRound(at->dst_x / ratio), qRound(at->dst_y / ratio));
    if (server == window.position()) return false;
    // Moving it where it is: Qt takes the position at once, and the window manager answers
    // with the configure event that Qt missed.
    window.setPosition(server);
    return true;
}

bool setTransientFor(const QWindow& window, const QWindow& owner) {
    xcb_connection_t* c = connectionFor(window);
    if (!c || !owner.handle()) return false;
    const auto ownerId = static_cast<xcb_window_t>(owner.winId());
    // Format 32 with one element: the property holds a single window id. The flush sends it, since
    // nothing here waits for a reply.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window.winId()),
                        XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1, &ownerId);
    xcb_flush(c);
    return true;
}

bool stackJustBelow(const QWindow& lower, const QWindow& upper) {
    xcb_connection_t* c = connectionFor(lower);
    if (!c || !upper.handle()) return false;
    auto frame = static_cast<xcb_window_t>(upper.winId());
    // Climbs parents until the next one is the root: that window is the top-level frame. One round
    // trip per level.
    for (;;) {
        Reply<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(c, xcb_query_tree(c, frame), nullptr));
        if (!tree) return false;
        if (tree->parent == tree->root) break;
        frame = tree->parent;
    }
    // With a sibling given, X places lower directly below it; X requires that sibling to share
    // lower's parent, and the frame found is a child of the root.
    const uint32_t values[] = {frame, XCB_STACK_MODE_BELOW};
    xcb_configure_window(c, static_cast<xcb_window_t>(lower.winId()),
                         XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE, values);
    xcb_flush(c);
    return true;
}

}  // namespace platform
