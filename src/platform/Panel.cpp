/*
 * Fills the panel's background, whose colour SetColor sets through the palette's Window role.
 */
#include "platform/Panel.h"

TRzPanel::TRzPanel(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
}

void TRzPanel::SetColor(const QColor& colour) {
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colour);
    setPalette(colours);
}
