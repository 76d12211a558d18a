/*
 * Keeps one application-wide record of whether a compositing manager is running, and emits Changed
 * when that changes. Watch picks a path by Qt platform: on xcb, WatchX11 reads who owns the
 * screen's _NET_WM_CM_S<n> selection and, when XFixes is present, asks the server for
 * selection-owner events that nativeEventFilter passes to Report. The offscreen platform keeps the
 * default of true, and any other platform reports false. WatchX11 sets the first reading directly
 * without a signal; later changes go through Report, which emits only on a real change.
 */
#include "shadow/CompositingWatch.h"

#include <QGuiApplication>
#include <QPointer>
#include <QWindow>
#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <cstdlib>
#include <string>

namespace snipora {

TCompositingWatch& TCompositingWatch::Instance() {
    // QPointer becomes null if the object dies along with qApp, so a later call builds a new one
    // instead of returning a dangling reference.
    static QPointer<TCompositingWatch> watch;
    if (!watch)
        watch = new TCompositingWatch(qApp);
    return *watch;
}

TCompositingWatch::TCompositingWatch(QObject* parent) : QObject(parent) {}

void TCompositingWatch::Watch(QWindow* window) {
    if (watching)
        return;
    // Set before the platform checks, so a failed X11 setup is not tried again for the next
    // window.
    watching = true;
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("xcb"))
        WatchX11(std::uint32_t(window->winId()));
    else if (platform != QLatin1String("offscreen"))
        Report(false);
}

void TCompositingWatch::Report(bool running) {
    if (running == active)
        return;
    active = running;
    emit Changed(active);
}

void TCompositingWatch::WatchX11(std::uint32_t window) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return;
    xcb_connection_t* connection = x11->connection();
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
    if (!geometry)
        return;
    const xcb_window_t root = geometry->root;
    std::free(geometry);
    // Counts screens until one's root matches the window's root, which gives the n in
    // _NET_WM_CM_Sn; for example, a window on the second screen's root yields _NET_WM_CM_S1.
    int screen = 0;
    xcb_screen_iterator_t roots = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (; roots.rem && roots.data->root != root; xcb_screen_next(&roots))
        ++screen;
    // The root is not among the setup's screens, so active keeps its default.
    if (!roots.rem)
        return;

    const std::string name = "_NET_WM_CM_S" + std::to_string(screen);
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, std::uint16_t(name.size()), name.c_str()),
        nullptr);
    if (!atom)
        return;
    selection = atom->atom;
    std::free(atom);

    xcb_get_selection_owner_reply_t* owner = xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, selection), nullptr);
    // A failed reply counts as no manager. This sets the value directly, without emitting Changed.
    active = owner && owner->owner != XCB_NONE;
    std::free(owner);

    const xcb_query_extension_reply_t* xfixes = xcb_get_extension_data(connection, &xcb_xfixes_id);
    if (!xfixes || !xfixes->present)
        return;
    // XFixes needs the version handshake before its other requests; the reply is freed unread.
    std::free(xcb_xfixes_query_version_reply(
        connection,
        xcb_xfixes_query_version(connection, XCB_XFIXES_MAJOR_VERSION, XCB_XFIXES_MINOR_VERSION),
        nullptr));
    xcb_xfixes_select_selection_input(connection, root, selection,
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    xcb_flush(connection);
    // An extension's event codes are offset by its first_event. This value also switches
    // nativeEventFilter on, since it stays -1 when XFixes is missing.
    selectionNotify = xfixes->first_event + XCB_XFIXES_SELECTION_NOTIFY;
    qApp->installNativeEventFilter(this);
}

bool TCompositingWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (selectionNotify < 0 || eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit of response_type marks events sent by another client; masking it lets those
    // match as well.
    if ((event->response_type & 0x7F) != selectionNotify)
        return false;
    const auto* notify = reinterpret_cast<const xcb_xfixes_selection_notify_event_t*>(event);
    if (notify->selection == selection)
        Report(notify->owner != XCB_NONE);
    // Always false, so Qt and any other filters still receive the event.
    return false;
}

} // namespace snipora
