/*
 * Gives the shadow its X11 side. StackBelow and TopLevelOf use ChildOfRoot to walk from a form's
 * window up to its ancestor that is a direct child of the root. StackBelow then reconfigures the
 * shadow window to lie just below that ancestor. TStackingWatch is a per-application instance that
 * subscribes to SubstructureNotify on the root window and re-emits each ConfigureNotify about a
 * child of the root as Restacked. Without an X11 connection the functions return 0 and Watch does
 * nothing.
 */
#include "shadow/X11Desktop.h"

#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <xcb/xcb.h>

#include <cstdlib>

namespace {

xcb_connection_t* X11Connection() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// The window manager may have put the form into a frame of its own; stacking works between
// children of the root window.
xcb_window_t ChildOfRoot(xcb_connection_t* connection, xcb_window_t window) {
    // Each round asks the server for the window's parent; for example, a form inside a
    // window-manager frame under the root stops at the frame.
    for (;;) {
        xcb_query_tree_reply_t* tree =
            xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr);
        // If the query fails, the window reached so far is returned.
        if (!tree)
            return window;
        const bool top = tree->parent == tree->root || tree->parent == XCB_NONE;
        const xcb_window_t parent = tree->parent;
        std::free(tree);
        if (top)
            return window;
        window = parent;
    }
}

} // namespace

namespace snipora {

std::uint32_t StackBelow(QWidget* window, QWidget* form) {
    xcb_connection_t* connection = X11Connection();
    if (!connection)
        return 0;
    // X requires the sibling in a configure request to share the configured window's parent, so
    // the form's root-level ancestor is used rather than the form.
    const xcb_window_t topLevel = ChildOfRoot(connection, xcb_window_t(form->winId()));
    const std::uint32_t values[] = {topLevel, XCB_STACK_MODE_BELOW};
    xcb_configure_window(connection, xcb_window_t(window->winId()),
                         XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE, values);
    // Flushed so that the restack reaches the server without waiting for a later flush.
    xcb_flush(connection);
    return topLevel;
}

std::uint32_t TopLevelOf(QWidget* form) {
    xcb_connection_t* connection = X11Connection();
    return connection ? ChildOfRoot(connection, xcb_window_t(form->winId())) : 0;
}

TStackingWatch& TStackingWatch::Instance() {
    static QPointer<TStackingWatch> watch;
    if (!watch)
        watch = new TStackingWatch(qApp);
    return *watch;
}

TStackingWatch::TStackingWatch(QObject* parent) : QObject(parent) {}

void TStackingWatch::Watch(QWidget* window) {
    if (watching)
        return;
    xcb_connection_t* connection = X11Connection();
    if (!connection)
        return;
    // Set before the geometry query, so a failure here is not tried again.
    watching = true;
    xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(
        connection, xcb_get_geometry(connection, xcb_window_t(window->winId())), nullptr);
    if (!geometry)
        return;
    root = geometry->root;
    std::free(geometry);
    // Added to what Qt already hears on the root window, not in place of it.
    xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, root), nullptr);
    const std::uint32_t mask = (attributes ? attributes->your_event_mask : 0) |
                               XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    std::free(attributes);
    // SubstructureNotify makes the server send a ConfigureNotify for each restacked child of the
    // root, with above_sibling naming the window just below it.
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);
    qApp->installNativeEventFilter(this);
}

bool TStackingWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7F) != XCB_CONFIGURE_NOTIFY)
        return false;
    const auto* configure = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
    // Only the root's children stack against each other.
    if (configure->event == root && configure->window != root)
        emit Restacked(configure->window, configure->above_sibling);
    // Returns false so Qt still handles the event.
    return false;
}

} // namespace snipora
