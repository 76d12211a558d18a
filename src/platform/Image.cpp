/*
 * A widget that holds a QImage and paints a pixmap built from it at its top-left corner. Rebuild
 * remakes that pixmap whenever the picture or the transparency flag changes, and then repaints.
 * Mouse events are passed on as signals with widget coordinates.
 */
#include "platform/Image.h"

#include <QBitmap>
#include <QFile>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <stdexcept>

TImage::TImage(QWidget* parent) : QWidget(parent) {}

void TImage::SetPicture(const QImage& newPicture) {
    picture = newPicture;
    Rebuild();
}

void TImage::LoadFromFile(const QString& path) {
    QImageReader reader(path);
    const QImage loaded = reader.read();
    // The message gives the path in the local file-name encoding, then the reader's own reason.
    if (loaded.isNull())
        throw std::runtime_error("Cannot open file \"" + QFile::encodeName(path).toStdString() +
                                 "\". " + reader.errorString().toStdString());
    SetPicture(loaded);
}

void TImage::SetTransparent(bool on) {
    transparent = on;
    Rebuild();
}

void TImage::Rebuild() {
    // Building an unmasked pixmap first means that turning transparency off also drops the old
    // mask.
    shown = QPixmap::fromImage(picture);
    if (transparent && !picture.isNull()) {
        // Every pixel exactly equal to the bottom-left pixel is masked out, wherever it lies in
        // the picture.
        const QRgb key = picture.pixel(0, picture.height() - 1);
        shown.setMask(QBitmap::fromImage(picture.createMaskFromColor(key, Qt::MaskInColor)));
    }
    update();
}

void TImage::paintEvent(QPaintEvent*) {
    if (shown.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, shown);
}

void TImage::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    emit MouseDown(event->button(), event->modifiers(), at.x(), at.y());
}

void TImage::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    emit MouseMove(event->modifiers(), at.x(), at.y());
}

void TImage::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    emit MouseUp(event->button(), event->modifiers(), at.x(), at.y());
}
