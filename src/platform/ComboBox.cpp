/*
 * A non-editable combo box with its own painting: a white field, a 17-pixel arrow button at the
 * right, and a frame. A proxy style owned by the box makes the list drop down and keep to 8 rows.
 * A delegate can fix the row height. The item helpers keep the selected position across list
 * changes.
 */
#include "platform/ComboBox.h"

#include "platform/Colors.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QPainterPath>
#include <QProxyStyle>
#include <QStyledItemDelegate>

namespace {
constexpr int ButtonWidth = 17;

// Keeps the width that the base delegate asks for and replaces the height with a fixed one.
class FixedHeightDelegate : public QStyledItemDelegate {
public:
    FixedHeightDelegate(int height, QObject* parent)
        : QStyledItemDelegate(parent), height(height) {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), height};
    }

private:
    int height;
};
// A style that pops the list up over the box ignores the row count and grows the list to the
// screen's height; a list that drops down keeps to the row count and scrolls.
class TDropDownListStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override {
        // A zero hint makes the list drop down below the box instead of popping up over it.
        if (hint == SH_ComboBox_Popup)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};
} // namespace

TRzComboBox::TRzComboBox(QWidget* parent) : QComboBox(parent) {
    setEditable(false);
    auto* listStyle = new TDropDownListStyle;
    // setStyle does not take ownership, so the box parents the style and the style is deleted with
    // it.
    listStyle->setParent(this);
    setStyle(listStyle);
    setMaxVisibleItems(8);
    setAttribute(Qt::WA_Hover);
}

QStringList TRzComboBox::Items() const {
    QStringList items;
    for (int i = 0; i < count(); ++i)
        items.append(itemText(i));
    return items;
}

void TRzComboBox::SetItems(const QStringList& items) {
    // The selection is kept by position, not text. Selected 5 with a new list of 3 items gives -1,
    // no selection.
    const int selected = currentIndex();
    clear();
    addItems(items);
    setCurrentIndex(selected < count() ? selected : -1);
}

void TRzComboBox::AddItems(const QStringList& items) {
    const int selected = currentIndex();
    addItems(items);
    // Adding to an empty box would select the first item; restoring the old index keeps it at -1.
    setCurrentIndex(selected);
}

void TRzComboBox::SetFrameColor(const QColor& colour) {
    frameColor = colour;
    update();
}

void TRzComboBox::SetItemHeight(int pixels) {
    // The delegate is parented to the view, so it lives as long as the view.
    view()->setItemDelegate(new FixedHeightDelegate(pixels, view()));
}

void TRzComboBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const bool enabled = isEnabled();
    painter.fillRect(rect(), enabled ? Colors::White : Colors::DisabledFace);
    const QRect button(width() - ButtonWidth, 0, ButtonWidth, height());
    // The hover attribute set in the constructor repaints this highlight as the mouse comes and
    // goes.
    if (enabled && underMouse())
        painter.fillRect(button, Colors::HotFace);

    const QColor frame = enabled ? frameColor : Colors::DisabledFrame;
    painter.setPen(frame);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    // The separator runs from 1 to height minus 2, so it stays inside the outer frame.
    painter.drawLine(button.left(), 1, button.left(), height() - 2);

    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(button).center();
    QPainterPath arrow;
    // The arrow is a triangle 7 pixels wide and 3.5 pixels tall around the button's centre.
    arrow.moveTo(centre.x() - 3.5, centre.y() - 1.5);
    arrow.lineTo(centre.x() + 3.5, centre.y() - 1.5);
    arrow.lineTo(centre.x(), centre.y() + 2.0);
    arrow.closeSubpath();
    painter.fillPath(arrow, enabled ? Colors::Navy : Colors::DisabledText);
    painter.setRenderHint(QPainter::Antialiasing, false);

    // The text starts 4 pixels from the left and stops 2 pixels before the button.
    QRect textArea = rect().adjusted(4, 0, -ButtonWidth - 2, 0);
    // While focused, the field left of the button is filled with the highlight colour and the text
    // takes the highlighted-text colour.
    if (hasFocus() && enabled) {
        const QRect focus = rect().adjusted(2, 2, -ButtonWidth - 2, -2);
        painter.fillRect(focus, palette().color(QPalette::Highlight));
        painter.setPen(palette().color(QPalette::HighlightedText));
    } else {
        painter.setPen(enabled ? palette().color(QPalette::Text) : Colors::DisabledText);
    }
    painter.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter, currentText());
}
