#pragma once

#include "platform/ControlProperties.h"

#include <QAbstractButton>
#include <QImage>
#include <QPixmap>

#include <functional>

// A button that shows one of its pictures: Up, Hot while the mouse is over it, Disabled
// while disabled. Pixels of the transparent colour are left out of every face.
class TRzBmpButton : public QAbstractButton {
    Q_OBJECT
    SNIPORA_CONTROL_PROPERTIES
    Q_PROPERTY(QString Caption READ text WRITE SetCaption)

public:
    enum class Face { Up, Hot, Disabled };

    explicit TRzBmpButton(QWidget* parent);

    // Paints a face with the caption in the picture; an empty caption asks for the designed one.
    using FacePainter = std::function<QImage(Face face, const QString& caption)>;

    void SetFace(Face face, const QImage& picture);
    // From now on the faces carry the caption: they are painted again whenever it changes, and
    // the caption is not drawn over them a second time.
    void SetFacePainter(FacePainter painter);
    void SetCaption(const QString& caption);
    QImage FaceImage(Face face) const { return faces[Index(face)]; }
    void SetTransparentColor(const QColor& colour);
    // The caption, if any, is drawn below the picture, starting this far from the top.
    void SetCaptionMargin(int margin) { captionMargin = margin; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    static int Index(Face face) { return static_cast<int>(face); }
    void Rebuild(Face face);
    Face Current() const;

    QImage faces[3];
    QPixmap shown[3];
    void PaintFaces();

    FacePainter facePainter;
    QColor transparentColor;
    int captionMargin = 0;
    bool hot = false;
};
