#pragma once

#include <QObject>

#include <concepts>
#include <functional>
#include <utility>

// Runs an event handler. An error it raises is shown in the error box with its own text and
// the program goes on: it never unwinds through Qt's event dispatch, which cannot clean up
// after it.
void CallHandler(const std::function<void()>& handler) noexcept;

// A handler that is always called through CallHandler. It takes as many of a signal's arguments
// as the handler does, so a click handler without arguments binds to clicked(bool).
template <class Handler> struct GuardedHandler {
    Handler handler;

    template <class... Args>
    requires std::invocable<const Handler&, Args...>
    void operator()(Args&&... args) const {
        CallHandler([&] { handler(std::forward<Args>(args)...); });
    }
};

// Binds a control's event to its handler.
template <class Sender, class Signal, class Handler>
QMetaObject::Connection BindHandler(Sender* sender, Signal signal, QObject* context,
                                    Handler handler) {
    return QObject::connect(sender, signal, context, GuardedHandler<Handler>{std::move(handler)});
}
