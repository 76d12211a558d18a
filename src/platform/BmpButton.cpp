/*
 * Shows a picture button. The faces are stored as images, and the shown array holds matching
 * pixmaps masked by the transparent colour; Rebuild keeps the two in step. When a face painter is
 * set, the three faces are painted again whenever the caption or the painter changes. Current
 * chooses which pixmap to paint from the enabled, hot and pressed state.
 */
#include "platform/BmpButton.h"

#include "platform/EnterKey.h"

#include <QBitmap>
#include <QKeyEvent>
#include <QPainter>

#include <utility>

TRzBmpButton::TRzBmpButton(QWidget* parent) : QAbstractButton(parent) {
    setAttribute(Qt::WA_Hover);
}

void TRzBmpButton::SetFace(Face face, const QImage& picture) {
    faces[Index(face)] = picture;
    // The face is rebuilt before repainting, so its mask uses the current transparent colour.
    Rebuild(face);
    update();
}

void TRzBmpButton::SetFacePainter(FacePainter painter) {
    facePainter = std::move(painter);
    // The faces are painted at once, so the current caption shows without waiting for a caption
    // change.
    PaintFaces();
}

void TRzBmpButton::SetCaption(const QString& caption) {
    setText(caption);
    PaintFaces();
}

void TRzBmpButton::PaintFaces() {
    // Without a painter, faces given to SetFace stay as they are, and paintEvent draws the caption
    // over them.
    if (!facePainter)
        return;
    for (Face face : {Face::Up, Face::Hot, Face::Disabled})
        SetFace(face, facePainter(face, text()));
}

void TRzBmpButton::SetTransparentColor(const QColor& colour) {
    transparentColor = colour;
    for (Face face : {Face::Up, Face::Hot, Face::Disabled})
        Rebuild(face);
    update();
}

void TRzBmpButton::Rebuild(Face face) {
    const QImage& picture = faces[Index(face)];
    QPixmap& pixmap = shown[Index(face)];
    pixmap = QPixmap::fromImage(picture);
    // An invalid colour leaves the face unmasked. MaskInColor makes exactly the pixels of that
    // colour transparent.
    if (transparentColor.isValid() && !picture.isNull())
        pixmap.setMask(QBitmap::fromImage(
            picture.createMaskFromColor(transparentColor.rgb(), Qt::MaskInColor)));
}

TRzBmpButton::Face TRzBmpButton::Current() const {
    // A missing Disabled face falls back to Up. If Up is null too, nothing is drawn.
    if (!isEnabled())
        return shown[Index(Face::Disabled)].isNull() ? Face::Up : Face::Disabled;
    // A pressed button also shows the Hot face; without a Hot picture it stays on Up.
    if ((hot || isDown()) && !shown[Index(Face::Hot)].isNull())
        return Face::Hot;
    return Face::Up;
}

void TRzBmpButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int shift = isDown() ? 1 : 0; // a pressed button sinks by a pixel
    painter.drawPixmap(shift, shift, shown[Index(Current())]);
    // With a face painter the caption is already in the picture, so it is not drawn again.
    if (!text().isEmpty() && !facePainter) {
        painter.setPen(palette().color(QPalette::ButtonText));
        painter.drawText(rect().adjusted(shift, captionMargin + shift, shift, shift),
                         Qt::AlignHCenter | Qt::AlignTop | Qt::TextShowMnemonic, text());
    }
    if (hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
        QPen pen(palette().color(QPalette::Highlight), 1, Qt::DotLine);
        painter.setPen(pen);
        painter.drawRect(rect().adjusted(2, 2, -3, -3));
    }
}

void TRzBmpButton::enterEvent(QEnterEvent* event) {
    // hot is tracked through enter and leave events, and Current reads it.
    hot = true;
    update();
    QAbstractButton::enterEvent(event);
}

void TRzBmpButton::leaveEvent(QEvent* event) {
    hot = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void TRzBmpButton::keyPressEvent(QKeyEvent* event) {
    if (!ClickOnEnter(*this, *event))
        QAbstractButton::keyPressEvent(event);
}
