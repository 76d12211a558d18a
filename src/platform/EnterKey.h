#pragma once

class QAbstractButton;
class QKeyEvent;

// Enter or the keypad's Enter, without modifiers, clicks a focused button as Space does; true
// when the key was taken.
bool ClickOnEnter(QAbstractButton& button, const QKeyEvent& event);
