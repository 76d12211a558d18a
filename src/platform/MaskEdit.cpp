/*
 * Maps between the mask's blank character and spaces. SetEditMask gives Qt only the first part of
 * the mask and the blank, and Text and SetText swap blanks for spaces and back.
 */
#include "platform/MaskEdit.h"

TRzMaskEdit::TRzMaskEdit(QWidget* parent) : TRzEdit(parent) {}

void TRzMaskEdit::SetEditMask(const QString& mask) {
    editMask = mask;
    const QStringList parts = mask.split(QLatin1Char(';'));
    // For "000:00:00.000;1;_" the blank is '_'. A mask without a third part also gets '_'.
    blank = parts.size() > 2 && !parts[2].isEmpty() ? parts[2][0] : QLatin1Char('_');
    setInputMask(parts[0] + QLatin1Char(';') + blank);
}

QString TRzMaskEdit::Text() const {
    return displayText().replace(blank, QLatin1Char(' '));
}

void TRzMaskEdit::SetText(const QString& value) {
    setText(QString(value).replace(QLatin1Char(' '), blank));
}
