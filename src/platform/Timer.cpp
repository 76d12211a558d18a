/*
 * Wraps a QTimer that relays timeouts as Timer and runs only while enabled with a positive
 * interval, starting at one second; each effective change restarts the countdown.
 */
#include "platform/Timer.h"

TTimer::TTimer(QObject* parent) : QObject(parent) {
    timer.setInterval(1000);
    connect(&timer, &QTimer::timeout, this, &TTimer::Timer);
    Restart();
}

void TTimer::SetEnabled(bool on) {
    if (on == enabled)
        return;
    enabled = on;
    Restart();
}

void TTimer::SetInterval(int milliseconds) {
    timer.setInterval(milliseconds);
    Restart();
}

void TTimer::Restart() {
    if (enabled && timer.interval() > 0)
        timer.start();
    else
        timer.stop();
}
