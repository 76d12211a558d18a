#include "platform/Edit.h"

#include "platform/Colors.h"

#include "base/AnsiCodePage.h"

#include <QPainter>
#include <QValidator>

#include <algorithm>

namespace {

std::size_t AnsiBytes(const QString& text) {
    return snipora::AnsiCodePage::FromUtf8(text.toStdString()).size();
}

// Keeps the text within a byte count: what was just typed or pasted lies before the caret, so
// characters are taken back from there, whole, until the rest fits. A double-byte character
// that would cross the limit is refused as a whole.
class TAnsiByteLimit : public QValidator {
public:
    TAnsiByteLimit(std::size_t limit, QObject* parent) : QValidator(parent), limit(limit) {}

    State validate(QString& input, int& pos) const override {
        while (AnsiBytes(input) > limit && pos > 0) {
            const int width = pos > 1 && input[pos - 1].isLowSurrogate() ? 2 : 1;
            input.remove(pos - width, width);
            pos -= width;
        }
        while (AnsiBytes(input) > limit)
            input.chop(input.size() > 1 && input.back().isLowSurrogate() ? 2 : 1);
        pos = std::min(pos, int(input.size()));
        return Acceptable;
    }

private:
    std::size_t limit;
};

} // namespace

TRzEdit::TRzEdit(QWidget* parent) : QLineEdit(parent) {
    setFrame(false);
    setTextMargins(3, 0, 3, 0);
    QPalette colours = palette();
    colours.setColor(QPalette::Base, Colors::White);
    colours.setColor(QPalette::Disabled, QPalette::Base, Colors::DisabledFace);
    setPalette(colours);
    connect(this, &QLineEdit::textChanged, this, &TRzEdit::Change);
}

void TRzEdit::SetMaxLength(int length) {
    maxLength = length;
    // A lower limit holds back typing but never cuts what the field already holds.
    setMaxLength(length > 0 ? std::max(length, int(text().size())) : 32767);
    delete validator();
    setValidator(length > 0 ? new TAnsiByteLimit(length, this) : nullptr);
}

void TRzEdit::SetFrameColor(const QColor& colour) {
    frameColor = colour;
    update();
}

void TRzEdit::SetFontColor(const QColor& colour) {
    QPalette colours = palette();
    colours.setColor(QPalette::Active, QPalette::Text, colour);
    colours.setColor(QPalette::Inactive, QPalette::Text, colour);
    colours.setColor(QPalette::Disabled, QPalette::Text, Colors::DisabledText);
    setPalette(colours);
}

int TRzEdit::SelStart() const {
    return hasSelectedText() ? selectionStart() : cursorPosition();
}

void TRzEdit::SetSelStart(int position) {
    setCursorPosition(position);
}

int TRzEdit::SelLength() const {
    return int(selectedText().size());
}

void TRzEdit::SetSelLength(int length) {
    setSelection(SelStart(), length);
}

void TRzEdit::paintEvent(QPaintEvent* event) {
    QLineEdit::paintEvent(event);
    QPainter painter(this);
    painter.setPen(isEnabled() ? frameColor : Colors::DisabledFrame);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
