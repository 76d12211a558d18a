/*
 * Checks, on a real X server, that a form's shadow window ends up directly beneath its form again
 * after other windows are restacked. The helpers read the stacking order from the root window's
 * child list and send stack-mode configure requests on the connection Qt itself uses. Each data
 * row builds the same scene: a large window pushed to the very bottom, a form given a shadow
 * before it is shown, and a second window overlapping the form. The test applies one restack and
 * polls until the shadow sits right under the form. It then checks that the shadow stays there.
 */
#include "shadow/CompositingWatch.h"
#include "shadow/FormShadow.h"
#include "support/TestMain.h"

#include <QGuiApplication>
#include <QPointer>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <vector>

// Runs on a real X server (Xvfb) without a window manager: the test restacks windows behind
// the program's back, as a window manager does.
namespace {

xcb_connection_t* Connection() {
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

// The root's children, bottom first.
std::vector<xcb_window_t> StackingOrder() {
    xcb_connection_t* connection = Connection();
    // Only the first screen's root is queried, so every window of the test is assumed to live on
    // that screen.
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    // This is a synchronous round trip; the reply is allocated by xcb and is released with free
    // once its children have been copied out.
    xcb_query_tree_reply_t* tree =
        xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr);
    const xcb_window_t* children = xcb_query_tree_children(tree);
    std::vector<xcb_window_t> order(children, children + xcb_query_tree_children_length(tree));
    std::free(tree);
    return order;
}

// True only when `window` is the sibling immediately under `over`. If `over` is missing or at the
// bottom, the result is false. Example: the order {desktop, shadow, form, other} puts the form at
// index 2 and the shadow at index 1, giving true.
bool DirectlyBelow(const QWidget& window, const QWidget& over) {
    const std::vector<xcb_window_t> order = StackingOrder();
    const auto at = std::find(order.begin(), order.end(), xcb_window_t(over.winId()));
    return at != order.begin() && at != order.end() && *(at - 1) == xcb_window_t(window.winId());
}

// Stacks `window` relative to `sibling` (none: the whole stack) as a window manager would.
void Restack(const QWidget& window, std::uint32_t mode, const QWidget* sibling = nullptr) {
    std::vector<std::uint32_t> values;
    // X expects value words in ascending mask-bit order, and the sibling bit is below the
    // stack-mode bit, so the sibling goes into `values` first.
    std::uint16_t mask = XCB_CONFIG_WINDOW_STACK_MODE;
    if (sibling) {
        mask |= XCB_CONFIG_WINDOW_SIBLING;
        values.push_back(std::uint32_t(sibling->winId()));
    }
    values.push_back(mode);
    xcb_configure_window(Connection(), xcb_window_t(window.winId()), mask, values.data());
    // The flush sends the request now, so the polls that follow see the new order.
    xcb_flush(Connection());
}

// The window is not shown here, so a shadow can be attached before the window is mapped.
std::unique_ptr<QWidget> NewWindow(const QRect& geometry) {
    auto window = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::FramelessWindowHint);
    window->setGeometry(geometry);
    return window;
}

void Show(QWidget& window) {
    window.show();
    // A failure aborts the whole test run, not only the current row.
    if (!QTest::qWaitForWindowExposed(&window))
        qFatal("window not shown");
}

std::unique_ptr<QWidget> ShownWindow(const QRect& geometry) {
    std::unique_ptr<QWidget> window = NewWindow(geometry);
    Show(*window);
    return window;
}

} // namespace

class ShadowStackingTest : public QObject {
    Q_OBJECT

private slots:
    void ComesBackDirectlyBelowItsFormAfterARestack_data() {
        QTest::addColumn<QString>("restack");
        QTest::newRow("another window raised between form and shadow") << "between";
        QTest::newRow("the form lowered to the bottom") << "form lowered";
        QTest::newRow("the form raised over another window") << "form raised";
        QTest::newRow("a desktop window kept under the form, over the shadow") << "desktop";
    }

    void ComesBackDirectlyBelowItsFormAfterARestack() {
        QFETCH(QString, restack);
        // With no sibling, the large window goes to the bottom of the entire stack.
        const std::unique_ptr<QWidget> desktop = ShownWindow(QRect(0, 0, 800, 600));
        Restack(*desktop, XCB_STACK_MODE_BELOW);
        const std::unique_ptr<QWidget> form = NewWindow(QRect(100, 100, 300, 200));
        const QPointer<TFormShadow> shadow = snipora::AttachShadow(form.get());
        Show(*form);
        // The halo is shown only for a compositing manager; its stacking needs none.
        snipora::TCompositingWatch::Instance().Report(true);
        // This window overlaps the form over x 350–400 and y 250–300.
        const std::unique_ptr<QWidget> other = ShownWindow(QRect(350, 250, 200, 100));
        QTRY_VERIFY(shadow->isVisible());
        // The form is raised to the top first, so every row starts with the shadow settled
        // directly under it.
        Restack(*form, XCB_STACK_MODE_ABOVE);
        QTRY_VERIFY(DirectlyBelow(*shadow, *form));

        if (restack == "between") {
            // Putting the other window just above the shadow places it between the shadow and the
            // form.
            Restack(*other, XCB_STACK_MODE_ABOVE, shadow);
        } else if (restack == "form lowered") {
            // The form drops below even the large window, and the shadow has to follow it there.
            Restack(*form, XCB_STACK_MODE_BELOW);
        } else if (restack == "form raised") {
            // The form is first put under the other window and the shadow is allowed to settle, so
            // the raise that follows is the only change.
            Restack(*form, XCB_STACK_MODE_BELOW, other.get());
            QTRY_VERIFY(DirectlyBelow(*shadow, *form));
            Restack(*form, XCB_STACK_MODE_ABOVE, other.get());
        } else {
            // The large window now sits directly under the form, which puts it above the shadow.
            Restack(*desktop, XCB_STACK_MODE_BELOW, form.get());
        }
        QTRY_VERIFY(DirectlyBelow(*shadow, *form));
        // Nothing keeps restacking once it is in place.
        QTest::qWait(100);
        QVERIFY(DirectlyBelow(*shadow, *form));
        delete shadow;
    }
};

SNIPORA_TEST_MAIN(ShadowStackingTest)
#include "ShadowStackingTest.moc"
