/*
 * A clickable caption sized to its text. Setting the caption or changing the font resizes the
 * widget to the text's advance and line height, and a left-button release inside it opens the
 * stored URL through the desktop.
 */
#include "platform/URLLabel.h"

#include <QDesktopServices>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>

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
    // A release dragged outside the widget opens nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        QDesktopServices::openUrl(QUrl(url));
}

void TRzURLLabel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange)
        AdjustSize();
    QWidget::changeEvent(event);
}
