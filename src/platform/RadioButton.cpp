/*
 * Paints the radio button by hand: an antialiased circle filled white, hot or disabled, with a dot
 * when ticked, then the caption with its mnemonic to the right and a dotted focus box. Exclusive
 * ticking within the parent and keyboard handling come from QAbstractButton's auto-exclusive
 * checkable mode.
 */
#include "platform/RadioButton.h"

#include "platform/Colors.h"

#include <QPainter>

namespace {
constexpr int CircleSize = 13;
}

TRzRadioButton::TRzRadioButton(QWidget* parent) : QAbstractButton(parent) {
    setCheckable(true);
    setAutoExclusive(true);
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::StrongFocus);
}

void TRzRadioButton::SetFrameColor(const QColor& colour) {
    frameColor = colour;
    update();
}

void TRzRadioButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool enabled = isEnabled();
    // Half-pixel offsets put the one-pixel pen on pixel centres; with height 20 the integer
    // division gives a top of (20 - 13) / 2 + 0.5 = 3.5.
    const QRectF circle(0.5, (height() - CircleSize) / 2 + 0.5, CircleSize - 1, CircleSize - 1);
    QColor fill = enabled ? Colors::White : Colors::DisabledFace;
    if (enabled && (underMouse() || isDown()))
        fill = Colors::HotFace;
    painter.setBrush(fill);
    painter.setPen(enabled ? frameColor : Colors::DisabledFrame);
    painter.drawEllipse(circle);
    if (isChecked()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(enabled ? Colors::Navy : Colors::DisabledText);
        painter.drawEllipse(circle.center(), 2.5, 2.5);
    }
    painter.setRenderHint(QPainter::Antialiasing, false);

    const QRect textArea = rect().adjusted(CircleSize + 5, 0, 0, 0);
    painter.setPen(enabled ? palette().color(QPalette::WindowText) : Colors::DisabledText);
    QRect used;
    painter.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, text(),
                     &used);
    // The focus box appears only after keyboard navigation, hugging the rectangle the text used.
    if (hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
        painter.setPen(QPen(frameColor, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(used.adjusted(-1, 0, 1, 0));
    }
}
