/*
 * Draws the caption twice, centred at the top: first in the shadow colour shifted right and down
 * by the shadow depth, then in the font colour over it; every setter repaints.
 */
#include "platform/ShadowedLabel.h"

#include <QPainter>

TRzLabel::TRzLabel(QWidget* parent) : QWidget(parent) {}

void TRzLabel::SetCaption(const QString& text) {
    caption = text;
    update();
}

void TRzLabel::SetFontColor(const QColor& colour) {
    fontColor = colour;
    update();
}

void TRzLabel::SetShadow(const QColor& colour, int depth) {
    shadowColor = colour;
    shadowDepth = depth;
    update();
}

void TRzLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int flags = Qt::AlignHCenter | Qt::AlignTop;
    painter.setPen(shadowColor);
    painter.drawText(rect().translated(shadowDepth, shadowDepth), flags, caption);
    painter.setPen(fontColor);
    painter.drawText(rect(), flags, caption);
}
