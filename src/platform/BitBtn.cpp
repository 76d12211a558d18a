/*
 * Paints a flat button with a rounded frame and centres its glyph and caption as one group. The
 * glyph is greyed and the colours are muted while the button is disabled. Enter is passed to
 * ClickOnEnter before the base key handling.
 */
#include "platform/BitBtn.h"

#include "platform/Colors.h"
#include "platform/EnterKey.h"

#include <QIcon>
#include <QKeyEvent>
#include <QPainter>

TRzBitBtn::TRzBitBtn(QWidget* parent) : QAbstractButton(parent) {
    // The hover attribute repaints the widget on entering and leaving, so the hot face from
    // underMouse shows at once.
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::StrongFocus);
}

void TRzBitBtn::SetGlyph(const QImage& newGlyph) {
    glyph = newGlyph;
    update();
}

void TRzBitBtn::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const bool enabled = isEnabled();
    const bool hot = enabled && underMouse();
    // Pressed beats hot, and hot beats plain; a disabled button is never hot.
    QColor face = enabled ? Colors::White : Colors::DisabledFace;
    if (hot)
        face = Colors::HotFace;
    if (isDown())
        face = Colors::HotFace.darker(108);
    // The half-pixel inset puts the 1-pixel antialiased frame on pixel centres, so it stays sharp.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(face);
    painter.setPen(enabled ? Colors::Frame : Colors::DisabledFrame);
    painter.drawRoundedRect(box, 3, 3);
    painter.setRenderHint(QPainter::Antialiasing, false);

    const QFontMetrics metrics(font());
    // The width is measured without mnemonic ampersands, which drawText with TextShowMnemonic does
    // not draw.
    const QString shownText = QString(text()).remove(QLatin1Char('&'));
    const int gap = glyph.isNull() ? 0 : 6;
    const int contentWidth = glyph.width() + gap + metrics.horizontalAdvance(shownText);
    const int shift = isDown() ? 1 : 0;
    // Example: width 100, glyph 16, gap 6 and text 40 give content 62 and left 19, or 20 while
    // pressed.
    int left = (width() - contentWidth) / 2 + shift;
    if (!glyph.isNull()) {
        const QPixmap drawn = QIcon(QPixmap::fromImage(glyph))
                                  .pixmap(glyph.size(), enabled ? QIcon::Normal : QIcon::Disabled);
        painter.drawPixmap(left, (height() - glyph.height()) / 2 + shift, drawn);
        left += glyph.width() + gap;
    }
    painter.setPen(enabled ? palette().color(QPalette::ButtonText) : Colors::DisabledText);
    painter.drawText(QRect(left, shift, width() - left, height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, text());

    // The window gains this attribute once focus has moved by keyboard, so the dotted focus frame
    // appears only after keyboard navigation.
    if (hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
        painter.setPen(QPen(Colors::Frame, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect().adjusted(3, 3, -4, -4));
    }
}

void TRzBitBtn::keyPressEvent(QKeyEvent* event) {
    // Keys that ClickOnEnter does not take go on to the base handling.
    if (!ClickOnEnter(*this, *event))
        QAbstractButton::keyPressEvent(event);
}
