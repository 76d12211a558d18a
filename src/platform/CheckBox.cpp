/*
 * Paints a 13-pixel box centred vertically at the left, with a drawn tick when checked and the
 * caption 5 pixels to its right. toggled is forwarded to Click, so program changes emit it as
 * well.
 */
#include "platform/CheckBox.h"

#include "platform/Colors.h"

#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int BoxSize = 13;
}

TRzCheckBox::TRzCheckBox(QWidget* parent) : QAbstractButton(parent) {
    setCheckable(true);
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::StrongFocus);
    // toggled also fires on setChecked, which is why Click follows programmatic changes.
    connect(this, &QAbstractButton::toggled, this, &TRzCheckBox::Click);
}

void TRzCheckBox::SetFrameColor(const QColor& colour) {
    frameColor = colour;
    update();
}

void TRzCheckBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const bool enabled = isEnabled();
    // Example: a height of 21 puts the box's top at 4.
    const QRect box(0, (height() - BoxSize) / 2, BoxSize, BoxSize);
    QColor fill = enabled ? Colors::White : Colors::DisabledFace;
    if (enabled && (underMouse() || isDown()))
        fill = Colors::HotFace;
    painter.fillRect(box, fill);
    // The frame colour set by SetFrameColor applies only while enabled.
    painter.setPen(enabled ? frameColor : Colors::DisabledFrame);
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    if (isChecked()) {
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath tick;
        // Tick points are offsets inside the 13-pixel box, ending near its top right.
        tick.moveTo(box.left() + 3, box.top() + 6.5);
        tick.lineTo(box.left() + 5.5, box.top() + 9);
        tick.lineTo(box.left() + 10, box.top() + 3.5);
        painter.setPen(QPen(enabled ? Colors::Navy : Colors::DisabledText, 1.8));
        painter.drawPath(tick);
        painter.setRenderHint(QPainter::Antialiasing, false);
    }
    const QRect textArea = rect().adjusted(BoxSize + 5, 0, 0, 0);
    painter.setPen(enabled ? palette().color(QPalette::WindowText) : Colors::DisabledText);
    QRect used;
    // used receives the rectangle the text actually covers, so the focus frame hugs the caption.
    painter.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, text(),
                     &used);
    if (hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
        painter.setPen(QPen(frameColor, 1, Qt::DotLine));
        // The frame is widened by one pixel on each side of the text.
        painter.drawRect(used.adjusted(-1, 0, 1, 0));
    }
}
