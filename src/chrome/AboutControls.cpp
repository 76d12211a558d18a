/*
 * Three small painted widgets: a centred caption with a drop shadow, a link caption that sizes
 * itself to its text and opens its address when clicked, and a horizontal line that fades out at
 * both ends. Each setter stores its value and calls update, so the next paint uses it.
 */
#include "chrome/AboutControls.h"

#include <QDesktopServices>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>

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
    // The shadow is drawn first, shifted right and down by the depth, so the caption drawn after
    // it covers all of it but the offset edge.
    painter.drawText(rect().translated(shadowDepth, shadowDepth), flags, caption);
    painter.setPen(fontColor);
    painter.drawText(rect(), flags, caption);
}

TRzURLLabel::TRzURLLabel(QWidget* parent) : QWidget(parent) {
    setCursor(Qt::PointingHandCursor);
}

void TRzURLLabel::SetCaption(const QString& text) {
    caption = text;
    AdjustSize();
    update();
}

void TRzURLLabel::AdjustSize() {
    const QFontMetrics metrics(font());
    resize(metrics.horizontalAdvance(caption), metrics.height());
}

void TRzURLLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Highlight));
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignTop, caption);
}

void TRzURLLabel::mouseReleaseEvent(QMouseEvent* event) {
    // Acting on release, and only inside the widget, lets a press that is dragged off cancel the
    // click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        QDesktopServices::openUrl(QUrl(url));
}

void TRzURLLabel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange)
        AdjustSize();
    QWidget::changeEvent(event);
}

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
    // Fully transparent at both ends, full colour from 20% to 80% of the width.
    line.setColorAt(0.2, colour);
    line.setColorAt(0.8, colour);
    line.setColorAt(1, faded);
    QPainter(this).fillRect(rect(), line);
}
