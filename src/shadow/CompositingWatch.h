#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

class QWindow;

namespace snipora {

// Whether a compositing manager blends translucent windows over what lies below them; without
// one a translucent window shows as an opaque box. On X11 it is the owner of the screen's
// _NET_WM_CM_S<n> selection, and the watch hears when one starts or ends. Qt's offscreen
// platform composes in memory; other window systems (Wayland) do not let a program place a
// window below another, so they count as having none.
class TCompositingWatch : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT

public:
    static TCompositingWatch& Instance();

    // Starts watching the screen `window` lies on, once; later calls change nothing.
    void Watch(QWindow* window);

    bool Active() const { return active; }
    // Records a start or end of the compositing manager.
    void Report(bool running);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

signals:
    void Changed(bool active);

private:
    explicit TCompositingWatch(QObject* parent);
    void WatchX11(std::uint32_t window);

    bool watching = false;
    bool active = true;
    std::uint32_t selection = 0;
    int selectionNotify = -1;
};

} // namespace snipora
