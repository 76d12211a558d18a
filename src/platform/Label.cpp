/*
 * A label that paints its own text. Setters store their value and then call AdjustSize, repaint,
 * or both. When auto-size is on, AdjustSize gives the label the caption's pixel width, capped by
 * maxWidth, and one font line of height, and moves the left edge of a right-aligned label so that
 * its right edge stays put. Painting fills an optional background, draws ShownText and embosses
 * disabled text. A click counts only when the left button is released inside the label.
 */
#include "platform/Label.h"

#include "platform/Colors.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

TLabel::TLabel(QWidget* parent) : QWidget(parent) {}

void TLabel::SetCaption(const QString& text) {
    caption = text;
    AdjustSize();
    update();
}

void TLabel::SetAutoSize(bool on) {
    // Turning auto-size off keeps the current geometry as it is.
    autoSize = on;
    AdjustSize();
}

void TLabel::SetRightAligned(bool on) {
    rightAligned = on;
    update();
}

void TLabel::SetMaxWidth(int pixels) {
    // Eliding in ShownText depends on maxWidth and the current width, so it also applies when
    // auto-size is off.
    maxWidth = pixels;
    AdjustSize();
    update();
}

void TLabel::SetOpaque(const QColor& colour) {
    background = colour;
    update();
}

void TLabel::SetFontColor(const QColor& colour) {
    fontColor = colour;
    update();
}

void TLabel::AdjustSize() {
    if (!autoSize)
        return;
    const QFontMetrics metrics(font());
    const int textWidth = metrics.horizontalAdvance(caption);
    const int newWidth = maxWidth > 0 ? std::min(textWidth, maxWidth) : textWidth;
    // For example, a right-aligned label at x 100 and width 50 has its right edge at 150; a new
    // width of 80 moves it to x 70.
    const int right = x() + width();
    setGeometry(rightAligned ? right - newWidth : x(), y(), newWidth, metrics.height());
}

QString TLabel::ShownText() const {
    // Eliding itself would already cut a caption that only just fits.
    const bool tooLong = maxWidth > 0 && fontMetrics().horizontalAdvance(caption) > width();
    return tooLong ? fontMetrics().elidedText(caption, Qt::ElideMiddle, width()) : caption;
}

void TLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (background.isValid())
        painter.fillRect(rect(), background);
    const int flags = (rightAligned ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop;
    const QString shown = ShownText();
    if (isEnabled()) {
        painter.setPen(fontColor);
        painter.drawText(rect(), flags, shown);
        return;
    }
    // Disabled text is embossed, as the platform's own labels draw it.
    painter.setPen(Colors::White);
    // A white copy one pixel down and to the right sits under the grey text.
    painter.drawText(rect().translated(1, 1), flags, shown);
    painter.setPen(Colors::DisabledText);
    painter.drawText(rect(), flags, shown);
}

void TLabel::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    emit MouseDown(event->button(), event->modifiers(), at.x(), at.y());
}

void TLabel::mouseReleaseEvent(QMouseEvent* event) {
    // Pressing and then releasing outside the label gives no Click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Click();
}

void TLabel::changeEvent(QEvent* event) {
    // A font change alters the text metrics, so the auto size is recomputed.
    if (event->type() == QEvent::FontChange)
        AdjustSize();
    QWidget::changeEvent(event);
}
