#pragma once

class QWidget;

// What the shadow needs from an X11 desktop; on any other window system these do nothing.
namespace snipora {

// Puts `window` directly below `form` in the stacking order.
void StackBelow(QWidget* window, QWidget* form);

} // namespace snipora
