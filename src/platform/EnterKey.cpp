/*
 * Turns Return or keypad Enter into a button click. The keypad flag is masked out because keypad
 * Enter carries it, and auto-repeated presses never click again.
 */
#include "platform/EnterKey.h"

#include <QAbstractButton>
#include <QKeyEvent>

bool ClickOnEnter(QAbstractButton& button, const QKeyEvent& event) {
    const bool enter = event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
    if (!enter || (event.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier ||
        event.isAutoRepeat())
        return false;
    button.click();
    return true;
}
