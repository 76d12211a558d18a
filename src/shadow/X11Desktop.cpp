#include "shadow/X11Desktop.h"

#include <QGuiApplication>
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
    for (;;) {
        xcb_query_tree_reply_t* tree =
            xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr);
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

void StackBelow(QWidget* window, QWidget* form) {
    xcb_connection_t* connection = X11Connection();
    if (!connection)
        return;
    const std::uint32_t values[] = {ChildOfRoot(connection, xcb_window_t(form->winId())),
                                    XCB_STACK_MODE_BELOW};
    xcb_configure_window(connection, xcb_window_t(window->winId()),
                         XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE, values);
    xcb_flush(connection);
}

} // namespace snipora
