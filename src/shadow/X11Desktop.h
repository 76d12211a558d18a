#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

#include <cstdint>

class QWidget;

// What the shadow needs from an X11 desktop; on any other window system these do nothing.
namespace snipora {

// Puts `window` directly below `form` in the stacking order; returns the top-level window that
// holds the form, as TopLevelOf does.
std::uint32_t StackBelow(QWidget* window, QWidget* form);
// The top-level window that holds `form` (the window manager's frame, or the form itself); 0
// off X11.
std::uint32_t TopLevelOf(QWidget* form);

// Hears every change of the stacking order among top-level windows, whoever makes it: the
// window manager restacks its windows (raising one, keeping a desktop window at the bottom)
// without a word to the program that owns them.
class TStackingWatch : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT

public:
    static TStackingWatch& Instance();

    // Starts listening on the root window of `window`'s screen, once.
    void Watch(QWidget* window);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

signals:
    // `window` now lies directly above `below` (0: at the bottom).
    void Restacked(std::uint32_t window, std::uint32_t below);

private:
    explicit TStackingWatch(QObject* parent);

    bool watching = false;
    std::uint32_t root = 0;
};

} // namespace snipora
