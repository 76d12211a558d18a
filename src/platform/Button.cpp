/*
 * Paints a flat push button whose default state shows as a heavier frame. A click closes the
 * dialog it sits in with its modal result.
 */
#include "platform/Button.h"

#include "platform/Colors.h"

#include <QDialog>
#include <QPainter>

TRzButton::TRzButton(QWidget* parent) : QPushButton(parent) {
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QAbstractButton::clicked, this, [this] {
        // Only a top-level QDialog is closed, and mrNone leaves it open, so ordinary buttons just
        // emit clicked. done makes the dialog's exec return ModalResult.
        if (auto* form = qobject_cast<QDialog*>(window()); form && ModalResult != mrNone)
            form->done(ModalResult);
    });
}

void TRzButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const bool enabled = isEnabled();
    QColor face = enabled ? Colors::White : Colors::DisabledFace;
    // The hover attribute set in the constructor is what repaints this highlight on entering and
    // leaving.
    if (enabled && underMouse())
        face = Colors::HotFace;
    if (isDown())
        face = Colors::HotFace.darker(108);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(face);
    // The button that answers Enter carries a heavier frame.
    const bool heavy = enabled && isDefault();
    // A 2-pixel pen inset by 1 keeps the whole frame inside the widget.
    const qreal inset = heavy ? 1.0 : 0.5;
    painter.setPen(QPen(enabled ? Colors::Frame : Colors::DisabledFrame, heavy ? 2 : 1));
    painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), 3, 3);
    painter.setRenderHint(QPainter::Antialiasing, false);

    const int shift = isDown() ? 1 : 0;
    painter.setPen(enabled ? palette().color(QPalette::ButtonText) : Colors::DisabledText);
    // The caption sinks by one pixel right and down while the button is pressed.
    painter.drawText(rect().translated(shift, shift), Qt::AlignCenter | Qt::TextShowMnemonic,
                     text());
    // The dotted focus frame shows only after focus has moved by keyboard.
    if (hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
        painter.setPen(QPen(Colors::Frame, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect().adjusted(3, 3, -4, -4));
    }
}
