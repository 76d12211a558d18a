/*
 * Fills the whole widget with a horizontal gradient that is transparent at both ends and full
 * colour from 20% to 80% of the width; SetColor repaints.
 */
#include "platform/Separator.h"

#include <QLinearGradient>
#include <QPainter>

TRzSeparator::TRzSeparator(QWidget* parent) : QWidget(parent) {}

void TRzSeparator::SetColor(const QColor& newColour) {
    colour = newColour;
    update();
}

void TRzSeparator::paintEvent(QPaintEvent*) {
    QLinearGradient line(0, 0, width(), 0);
    QColor faded = colour;
    faded.setAlpha(0);
    line.setColorAt(0, faded);
    line.setColorAt(0.2, colour);
    line.setColorAt(0.8, colour);
    line.setColorAt(1, faded);
    QPainter(this).fillRect(rect(), line);
}
