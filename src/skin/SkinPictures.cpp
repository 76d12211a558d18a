/*
 * Paints the main window's 592x452 background and the small pictures used on it: the title-bar
 * close and minimise faces, the track-thumb strip and position knob, play and stop glyphs, two
 * file-state icons, the busy plate and the application icon. Title-bar faces are built as layers
 * in one shared shape and passed to FaceOverBackground at their fixed places, so their soft edges
 * match the title band under them. CloseButtonLayer also supplies the close layer for the About
 * and play message windows. The background's bands are filled on whole pixels before SetUpPainter
 * turns on antialiasing.
 */
#include "skin/SkinPictures.h"

#include "skin/SkinArt.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

namespace snipora::Skin {

using namespace Art;

namespace {

void PaintBand(QPainter& painter, const QRect& band, const QColor& top, const QColor& bottom) {
    // The gradient ends at bottom() + 1, one row past the band, so its stops span exactly the
    // band's rows.
    const auto colour = TwoTone(QLinearGradient(0, band.top(), 0, band.bottom() + 1), top, bottom);
    painter.fillRect(band, colour);
}

// A faint waveform across the empty middle of the title band.
void PaintWaveDecoration(QPainter& painter, int left, int right, int middle) {
    // Bars are 3 wide every 5 pixels. The envelope rises from 0 at left to 1 halfway and falls
    // back, and swing varies between 0.1 and 1 from bar to bar, so half-heights run from 3 to 27.
    // With middle 66, the tallest bars reach rows 39 to 93, inside the title band.
    painter.setPen(Qt::NoPen);
    for (int x = left, i = 0; x < right; x += 5, ++i) {
        const double envelope = std::sin(M_PI * (x - left) / (right - left));
        const double swing = 0.55 + 0.45 * std::sin(i * 0.9) * std::cos(i * 0.37);
        const double half = 3 + 24 * envelope * swing;
        painter.setBrush(QColor(255, 255, 255, 34));
        painter.drawRoundedRect(QRectF(x, middle - half, 3, 2 * half), 1.5, 1.5);
    }
}

QPainterPath TitleButtonShape(QSizeF size, bool roundLeft, bool roundRight) {
    // Top corners are always square; only the requested bottom corners get the 5-pixel quadratic
    // rounding.
    const double r = 5;
    const double w = size.width(), h = size.height();
    QPainterPath path;
    path.moveTo(0, 0);
    path.lineTo(w, 0);
    if (roundRight) {
        path.lineTo(w, h - r);
        path.quadTo(w, h, w - r, h);
    } else {
        path.lineTo(w, h);
    }
    if (roundLeft) {
        path.lineTo(r, h);
        path.quadTo(0, h, 0, h - r);
    } else {
        path.lineTo(0, h);
    }
    path.closeSubpath();
    return path;
}

struct TitleButtonColours {
    QColor top, bottom, edge;
};

QImage TitleButtonLayer(QSize size, bool roundLeft, bool roundRight,
                        const TitleButtonColours& colours) {
    QImage layer = NewTransparent(size.width(), size.height());
    QPainter painter(&layer);
    SetUpPainter(painter);
    const QPainterPath shape = TitleButtonShape(QSizeF(size), roundLeft, roundRight);
    const auto fill = TwoTone(QLinearGradient(0, 0, 0, size.height()), colours.top, colours.bottom);
    painter.fillPath(shape, fill);
    const auto gloss = TwoTone(QLinearGradient(0, 0, 0, size.height() / 2.0),
                               QColor(255, 255, 255, 80), QColor(255, 255, 255, 0));
    // The gloss fades from white at alpha 80 at the top to nothing at mid-height, clipped to the
    // same shape.
    painter.fillPath(shape, gloss);
    painter.setPen(QPen(colours.edge, 1));
    painter.setBrush(Qt::NoBrush);
    // The outline is a shape one pixel narrower, shifted by (0.5, -0.5). The 1-pixel pen then
    // lands on the first and last columns and the bottom row, while the top edge falls outside the
    // image, so no line runs along the top.
    painter.drawPath(
        TitleButtonShape(QSizeF(size.width() - 1, size.height()), roundLeft, roundRight)
            .translated(0.5, -0.5));
    return layer;
}

void PaintThumb(QPainter& painter, QPointF centre, const QColor& ring, const QColor& light,
                const QColor& dark) {
    // A 15-pixel disc: a faint shadow copy one pixel lower, then the body inset half a pixel so
    // its 1.4 ring stays inside the disc, then a centre dot in the ring colour. The gradient's
    // focus sits up and left of centre.
    const QRectF disc(centre.x() - 7.5, centre.y() - 7.5, 15, 15);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 30, 70, 40));
    painter.drawEllipse(disc.translated(0, 1));
    const auto fill = TwoTone(QRadialGradient(centre - QPointF(2, 3), 10), light, dark);
    painter.setPen(QPen(ring, 1.4));
    painter.setBrush(fill);
    painter.drawEllipse(disc.adjusted(0.5, 0.5, -0.5, -0.5));
    painter.setPen(Qt::NoPen);
    painter.setBrush(ring);
    painter.drawEllipse(centre, 2.2, 2.2);
}

void PaintNote(QPainter& painter, const QColor& colour) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.save();
    // The note head is an ellipse tilted -22 degrees about (6.6, 11); save and restore keep the
    // rotation off the stem and flag.
    painter.translate(6.6, 11.0);
    painter.rotate(-22);
    painter.drawEllipse(QPointF(0, 0), 2.4, 1.8);
    painter.restore();
    painter.drawRect(QRectF(8.2, 3.6, 1.3, 7.6));
    QPainterPath flag;
    flag.moveTo(9.5, 3.6);
    flag.cubicTo(11.5, 4.6, 12.6, 6.0, 11.6, 8.6);
    flag.cubicTo(11.6, 7.0, 10.8, 6.2, 9.5, 5.9);
    flag.closeSubpath();
    painter.drawPath(flag);
}

QImage FileStateIcon(const QColor& light, const QColor& dark, const QColor& edge,
                     const QColor& note) {
    // A 14-pixel disc lit from the upper left by a radial gradient, with the note in its own
    // colour on top.
    QImage image = NewTransparent(16, 16);
    QPainter painter(&image);
    SetUpPainter(painter);
    const auto fill = TwoTone(QRadialGradient(QPointF(6, 5), 10), light, dark);
    painter.setPen(QPen(edge, 1));
    painter.setBrush(fill);
    painter.drawEllipse(QRectF(1, 1, 14, 14));
    PaintNote(painter, note);
    return image;
}

// The soft shadow a rounded tile casts two pixels below it, over the whole picture.
void DrawTileShadow(QPainter& painter, const QRectF& tile, qreal radius, int opacity) {
    // The shape is as large as the whole picture so the shadow lines up with the tile pixel for
    // pixel. With radius 1, DrawSoftShadow pads it by three pixels on each side and shifts it two
    // pixels down.
    QImage shape = NewTransparent(painter.device()->width(), painter.device()->height());
    {
        QPainter shapePainter(&shape);
        SetUpPainter(shapePainter);
        shapePainter.setPen(Qt::NoPen);
        shapePainter.setBrush(Qt::black);
        shapePainter.drawRoundedRect(tile, radius, radius);
    }
    DrawSoftShadow(painter, shape, QPoint(0, 2), 1, opacity);
}

} // namespace

QImage MainBackground() {
    // The ring covers 1 to 590 across and 1 to 450 down, so magenta remains only on the outermost
    // pixel line. The interior starts at 2 and is 588 wide.
    QImage image = NewOpaque(592, 452, Magenta);
    QPainter painter(&image);
    painter.setPen(BorderRing);
    painter.drawRect(1, 1, 589, 449);

    const int inLeft = 2, inWidth = 588;
    // The band is filled through row 104, then the dark rule takes that row, so the band shows on
    // rows 2 to 103. White follows on rows 105 to 424, and the footer fills 425 to 449, with a
    // dark rule and a faint highlight on its top two rows.
    const QRect band(inLeft, 2, inWidth, TitleBandBottom - 1);
    PaintBand(painter, band, QColor(80, 148, 214), QColor(34, 94, 162));
    const auto gloss =
        TwoTone(QLinearGradient(0, 2, 0, 56), QColor(255, 255, 255, 52), QColor(255, 255, 255, 8));
    painter.fillRect(QRect(inLeft, 2, inWidth, 54), gloss);
    painter.fillRect(QRect(inLeft, 2, inWidth, 1), QColor(255, 255, 255, 70));
    painter.fillRect(QRect(inLeft, TitleBandBottom, inWidth, 1), QColor(26, 74, 134));

    painter.fillRect(
        QRect(inLeft, TitleBandBottom + 1, inWidth, FooterBandTop - TitleBandBottom - 1),
        Qt::white);

    const QRect footer(inLeft, FooterBandTop, inWidth, 450 - FooterBandTop);
    PaintBand(painter, footer, QColor(52, 116, 184), QColor(30, 80, 142));
    painter.fillRect(QRect(inLeft, FooterBandTop, inWidth, 1), QColor(26, 74, 134));
    painter.fillRect(QRect(inLeft, FooterBandTop + 1, inWidth, 1), QColor(255, 255, 255, 60));

    SetUpPainter(painter);
    // Wave bars run from x 346 to 500 around row 66, and the raised headphones are 76 pixels
    // square at (24, 24), both inside the title band.
    PaintWaveDecoration(painter, 346, 500, 66);
    DrawRaisedHeadphones(painter, QPoint(24, 24), 76, 3, 2);
    return image;
}

QImage Art::CloseButtonLayer(bool hot) {
    // Close is rounded only at its bottom right, and minimise only at its bottom left. Minimise
    // spans columns 513 to 539 and close spans 540 to 579, so the two outer corners of the
    // adjoining pair are the rounded ones.
    QImage layer =
        TitleButtonLayer(CloseButtonPlace.size(), false, true,
                         {hot ? QColor(246, 112, 92) : QColor(226, 80, 62),
                          hot ? QColor(214, 58, 40) : QColor(184, 36, 24), QColor(132, 24, 18)});
    QPainter painter(&layer);
    SetUpPainter(painter);
    painter.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
    // The cross is centred on the layer's middle column at 9.5 down, with each arm reaching 4
    // pixels along both axes.
    const QPointF c(20, 9.5);
    painter.drawLine(c + QPointF(-4, -4), c + QPointF(4, 4));
    painter.drawLine(c + QPointF(-4, 4), c + QPointF(4, -4));
    return layer;
}

QImage CloseButtonFace(Face face) {
    return FaceOverBackground(CloseButtonPlace, CloseButtonLayer(face == Face::Hot));
}

QImage MinimizeButtonFace(Face face) {
    const bool hot = face == Face::Hot;
    QImage layer =
        TitleButtonLayer(MinimizeButtonPlace.size(), true, false,
                         {hot ? QColor(120, 184, 240) : QColor(84, 150, 218),
                          hot ? QColor(64, 128, 200) : QColor(40, 98, 170), QColor(22, 64, 120)});
    QPainter painter(&layer);
    // A 9x2 white bar on whole pixels needs no antialiasing. The painter is ended so the layer is
    // finished before it is composited.
    painter.fillRect(QRect(9, 12, 9, 2), Qt::white);
    painter.end();
    return FaceOverBackground(MinimizeButtonPlace, layer);
}

QImage TrackThumb() {
    // Three 18-pixel cells side by side, with thumbs centred at 9, 27 and 45; Preview cuts them at
    // x 0, 18 and 36.
    QImage image = NewOpaque(54, 18, Qt::white);
    QPainter painter(&image);
    SetUpPainter(painter);
    PaintThumb(painter, QPointF(9, 8.5), QColor(36, 120, 190), QColor(255, 255, 255),
               QColor(190, 222, 246));
    PaintThumb(painter, QPointF(27, 8.5), QColor(10, 132, 222), QColor(226, 244, 255),
               QColor(112, 186, 246));
    PaintThumb(painter, QPointF(45, 8.5), QColor(140, 156, 172), QColor(246, 246, 248),
               QColor(206, 212, 220));
    return image;
}

QImage PositionKnob() {
    // Uses the first track thumb's colours on its own 16x16 square, centred at (8, 7.5).
    QImage image = NewOpaque(16, 16, Qt::white);
    QPainter painter(&image);
    SetUpPainter(painter);
    PaintThumb(painter, QPointF(8, 7.5), QColor(36, 120, 190), QColor(255, 255, 255),
               QColor(190, 222, 246));
    return image;
}

QImage PlayGlyph() {
    QImage image = NewTransparent(16, 16);
    QPainter painter(&image);
    SetUpPainter(painter);
    QPainterPath triangle;
    triangle.moveTo(4, 2);
    triangle.lineTo(13.5, 8);
    triangle.lineTo(4, 14);
    triangle.closeSubpath();
    const auto fill =
        TwoTone(QLinearGradient(0, 2, 0, 14), QColor(70, 150, 240), QColor(20, 84, 190));
    painter.setPen(QPen(QColor(16, 64, 150), 1, Qt::SolidLine, Qt::SquareCap, Qt::RoundJoin));
    painter.setBrush(fill);
    painter.drawPath(triangle);
    return image;
}

QImage StopGlyph() {
    QImage image = NewTransparent(16, 16);
    QPainter painter(&image);
    SetUpPainter(painter);
    const auto fill =
        TwoTone(QLinearGradient(0, 3, 0, 13), QColor(196, 52, 44), QColor(130, 18, 16));
    painter.setPen(QPen(QColor(104, 12, 10), 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(3.5, 3.5, 9, 9), 1.5, 1.5);
    return image;
}

QImage FileLoadedIcon() {
    return FileStateIcon(QColor(150, 232, 120), QColor(34, 150, 62), QColor(20, 110, 44),
                         Qt::white);
}

QImage NoFileIcon() {
    return FileStateIcon(QColor(226, 228, 232), QColor(150, 154, 162), QColor(118, 122, 130),
                         QColor(250, 250, 252, 170));
}

QImage BusyPlate() {
    QImage image = NewOpaque(190, 50, Qt::white);
    QPainter painter(&image);
    SetUpPainter(painter);
    const QRectF plate(4, 3, 182, 43);
    // The shadow is drawn first, so the plate covers all of it but the soft edge, which reaches
    // two pixels lower.
    DrawTileShadow(painter, plate, 7, 120);

    const auto fill = TwoTone(QLinearGradient(0, plate.top(), 0, plate.bottom()),
                              QColor(78, 146, 214), QColor(34, 94, 164));
    painter.setPen(QPen(QColor(28, 78, 140), 1));
    painter.setBrush(fill);
    // Inset by half a pixel so the 1-pixel edge lies inside the plate's rectangle.
    painter.drawRoundedRect(plate.adjusted(0.5, 0.5, -0.5, -0.5), 7, 7);
    const auto gloss = TwoTone(QLinearGradient(0, plate.top(), 0, plate.center().y()),
                               QColor(255, 255, 255, 64), QColor(255, 255, 255, 10));
    painter.setPen(Qt::NoPen);
    painter.setBrush(gloss);
    // The gloss covers the upper half, inset 1.5 pixels, with radius 6 against the plate's 7 to
    // follow its corners.
    painter.drawRoundedRect(
        QRectF(plate.left() + 1.5, plate.top() + 1.5, plate.width() - 3, plate.height() / 2 - 1), 6,
        6);

    const QPointF spinner(18, 25);
    // Eight dots 45 degrees apart on a 6-pixel circle around (18, 25), with alpha rising 24 per
    // step, from 60 at i = 0 to 228 at i = 7.
    for (int i = 0; i < 8; ++i) {
        const double angle = i * M_PI / 4;
        painter.setBrush(QColor(255, 255, 255, 60 + i * 24));
        painter.drawEllipse(spinner + QPointF(6 * std::cos(angle), 6 * std::sin(angle)), 1.6, 1.6);
    }
    return image;
}

QImage AppIcon() {
    QImage image = NewTransparent(64, 64);
    QPainter painter(&image);
    SetUpPainter(painter);
    const QRectF tile(3, 2, 58, 58);
    // The shadow is drawn first, under the tile, across the whole 64x64 icon.
    DrawTileShadow(painter, tile, 13, 110);

    const auto fill = TwoTone(QLinearGradient(0, tile.top(), 0, tile.bottom()),
                              QColor(84, 156, 224), QColor(28, 84, 156));
    painter.setPen(QPen(QColor(22, 66, 126), 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(tile.adjusted(0.5, 0.5, -0.5, -0.5), 12.5, 12.5);
    const auto gloss = TwoTone(QLinearGradient(0, tile.top(), 0, tile.center().y()),
                               QColor(255, 255, 255, 80), QColor(255, 255, 255, 8));
    painter.setPen(Qt::NoPen);
    painter.setBrush(gloss);
    painter.drawRoundedRect(QRectF(5, 4, 54, 27), 11, 11);

    const double selectLeft = 21.5, selectRight = 42.5, middle = 33;
    painter.setBrush(QColor(255, 255, 255, 46));
    painter.drawRect(QRectF(selectLeft, 16, selectRight - selectLeft, 34));
    // Thirteen bars at x = 9 + 3.7i, from 9 to 53.4. Half-height is 2.5 + 11|sin(0.8i + 0.4)|,
    // with that term cut to 0.6 on i = 0, 3, 6, 9 and 12; for i = 0 that is about 2.5 + 11 * 0.39
    // * 0.6 = 5.1. Bars whose left edge lies strictly between the markers, i = 4 to 9, are opaque,
    // and the rest use alpha 120.
    for (int i = 0; i < 13; ++i) {
        const double x = 9 + i * 3.7;
        const double half = 2.5 + 11 * std::fabs(std::sin(i * 0.8 + 0.4)) * (i % 3 ? 1.0 : 0.6);
        const bool inside = x > selectLeft && x < selectRight;
        painter.setBrush(QColor(255, 255, 255, inside ? 255 : 120));
        painter.drawRoundedRect(QRectF(x, middle - half, 2.4, 2 * half), 1.2, 1.2);
    }
    // Each marker is a 2-pixel line from row 17 to 50, topped by a triangle from row 10 that
    // points down to 17.
    const auto marker = [&painter](double x, const QColor& colour) {
        painter.setPen(QPen(colour, 2));
        painter.drawLine(QPointF(x, 17), QPointF(x, 50));
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        QPainterPath head;
        head.moveTo(x - 5, 10);
        head.lineTo(x + 5, 10);
        head.lineTo(x, 17);
        head.closeSubpath();
        painter.drawPath(head);
    };
    marker(selectLeft, QColor(80, 220, 90));
    marker(selectRight, QColor(250, 84, 70));
    return image;
}

} // namespace snipora::Skin
