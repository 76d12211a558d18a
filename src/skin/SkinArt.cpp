/*
 * Implements the drawing steps the skin pictures share: creating opaque or transparent images,
 * setting up painters and fonts, compositing a button layer over its piece of background,
 * adjusting colours for hot and disabled faces, the headphones emblem and a blurred drop shadow.
 * Layers are painted in place-local coordinates. FaceOverBackground then cuts the matching
 * background rectangle, draws the layer on it and marks unchanged pixels olive. Brightened and
 * Greyed compute on straight ARGB and return premultiplied images, the format NewTransparent
 * layers use.
 */
#include "skin/SkinArt.h"

#include "skin/SkinPictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <vector>

namespace snipora::Skin::Art {

QImage NewOpaque(int width, int height, const QColor& fill) {
    // RGB32 has no alpha channel, so these images are always opaque and 32 bits per pixel.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(fill);
    return image;
}

QImage NewTransparent(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

void SetUpPainter(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
}

QFont LatinFont(int pixelSize, bool bold) {
    QFont font("DejaVu Sans");
    font.setFamilies({"DejaVu Sans", "Nimbus Sans", "WenQuanYi Zen Hei"});
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

QFont ChineseFont(int pixelSize) {
    QFont font("WenQuanYi Zen Hei");
    font.setPixelSize(pixelSize);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

QImage FaceOverBackground(const QRect& place, const QImage& layer) {
    // The window paints eighteen faces at start-up; the background under them is the same
    // every time.
    static const QImage background = MainBackground();
    return FaceOverBackground(background, place, layer);
}

QImage FaceOverBackground(const QImage& background, const QRect& place, const QImage& layer) {
    // The copy keeps the background's format. The scanline casts below treat each pixel as one
    // QRgb, so the background must be 32 bits per pixel, as NewOpaque's RGB32 is.
    const QImage under = background.copy(place);
    QImage face = under;
    {
        QPainter painter(&face);
        // The layer is drawn at the copy's origin, so it is in place-local coordinates; anything
        // beyond the place's size is clipped.
        painter.drawImage(0, 0, layer);
    }
    const QRgb olive = Olive.rgb();
    for (int y = 0; y < face.height(); ++y) {
        const auto* below = reinterpret_cast<const QRgb*>(under.constScanLine(y));
        auto* line = reinterpret_cast<QRgb*>(face.scanLine(y));
        // A pixel turns olive whenever the composite equals the background exactly: where the
        // layer is transparent, and also where it happens to paint the background's own colour.
        for (int x = 0; x < face.width(); ++x)
            if (line[x] == below[x])
                line[x] = olive;
    }
    return face;
}

QImage Brightened(const QImage& image, int percent) {
    QImage result = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < result.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            // Moves each channel the given percent of the way to 255 and keeps alpha. With 18
            // percent, 100 becomes 100 + 155 * 18 / 100 = 127 under integer division. The work is
            // done on straight ARGB so the sums apply to colour rather than colour already scaled
            // by alpha.
            const auto lift = [percent](int c) { return c + (255 - c) * percent / 100; };
            const QRgb p = line[x];
            line[x] = qRgba(lift(qRed(p)), lift(qGreen(p)), lift(qBlue(p)), qAlpha(p));
        }
    }
    return result.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage Greyed(const QImage& image) {
    QImage result = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < result.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            const QRgb p = line[x];
            // Flattened towards a light grey, so a disabled face reads as inactive on blue.
            const int grey = 150 + qGray(p) * 70 / 255;
            line[x] = qRgba(grey, grey, grey + 6, qAlpha(p) * 3 / 4);
        }
    }
    return result.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

void DrawRaisedHeadphones(QPainter& painter, QPoint at, int size, int margin, int depth) {
    // The emblem is rendered alone first so its alpha can be blurred into a shadow. The shadow is
    // drawn depth pixels below `at` and the emblem over it at `at`.
    QImage headphones = NewTransparent(size, size);
    {
        QPainter art(&headphones);
        SetUpPainter(art);
        DrawHeadphones(art, QRectF(margin, margin, size - 2 * margin, size - 2 * margin));
    }
    DrawSoftShadow(painter, headphones, at + QPoint(0, depth), depth, 110);
    painter.drawImage(at, headphones);
}

void DrawHeadphones(QPainter& painter, const QRectF& box) {
    painter.save();
    painter.translate(box.topLeft());
    // Everything below is on a 64x64 grid scaled to the box. The save and restore undo the
    // transform and the pens and brushes set here.
    painter.scale(box.width() / 64.0, box.height() / 64.0);

    QPainterPath band;
    band.moveTo(10, 40);
    band.cubicTo(8, 4, 56, 4, 54, 40);
    const auto bandColour =
        TwoTone(QLinearGradient(0, 8, 0, 40), QColor(255, 255, 255), QColor(184, 204, 228));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(24, 66, 120), 8, Qt::SolidLine, Qt::RoundCap));
    // The band is stroked twice, 8 units dark and then 6 units of gradient, leaving a one-unit
    // dark outline on each side.
    painter.drawPath(band);
    painter.setPen(QPen(QBrush(bandColour), 6, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(band);
    QPainterPath cushion;
    cushion.moveTo(20, 16);
    cushion.cubicTo(27, 11, 37, 11, 44, 16);
    painter.setPen(QPen(QColor(54, 74, 102), 2.2, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(cushion);

    // Each cup draws its pad first and the shell over it, so the shell hides part of the pad. The
    // left shell spans 2 to 15 with its pad at 13 to 20; the right shell spans 49 to 62 with its
    // pad at 44 to 51.
    const auto drawCup = [&painter](qreal shellLeft, qreal padLeft) {
        const QRectF pad(padLeft, 33, 7, 26);
        const auto padColour = TwoTone(QLinearGradient(pad.topLeft(), pad.topRight()),
                                       QColor(70, 82, 104), QColor(34, 42, 58));
        painter.setPen(QPen(QColor(18, 30, 52), 1));
        painter.setBrush(padColour);
        painter.drawRoundedRect(pad, 3.5, 3.5);

        const QRectF shell(shellLeft, 30, 13, 32);
        const auto shellColour = TwoTone(QLinearGradient(shell.topLeft(), shell.bottomRight()),
                                         QColor(255, 255, 255), QColor(170, 194, 224));
        painter.setPen(QPen(QColor(24, 66, 120), 1.2));
        painter.setBrush(shellColour);
        painter.drawRoundedRect(shell, 6, 6);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(52, 128, 214));
        painter.drawRoundedRect(shell.adjusted(4, 7, -4, -7), 2.5, 2.5);
    };
    drawCup(2, 13);
    drawCup(49, 44);
    painter.restore();
}

namespace {

// One pass of a box blur along rows (horizontal) or columns over an alpha channel.
void BoxBlur(std::vector<int>& alpha, int width, int height, int radius, bool horizontal) {
    // Reads come from a copy, so values written earlier in a pass never feed later sums.
    std::vector<int> source = alpha;
    const int length = horizontal ? width : height;
    const int lines = horizontal ? height : width;
    for (int line = 0; line < lines; ++line) {
        const auto at = [&](int i) {
            i = std::clamp(i, 0, length - 1);
            return horizontal ? source[line * width + i] : source[i * width + line];
        };
        for (int i = 0; i < length; ++i) {
            int sum = 0;
            // Samples outside the line count as zero, but the sum is still divided by the full
            // window of 2r + 1, so alpha fades towards the edges. With r = 1, a lone 255 between
            // zeros becomes 85, 85, 85.
            for (int k = -radius; k <= radius; ++k)
                sum += (i + k < 0 || i + k >= length) ? 0 : at(i + k);
            (horizontal ? alpha[line * width + i] : alpha[i * width + line]) =
                sum / (2 * radius + 1);
        }
    }
}

} // namespace

void DrawSoftShadow(QPainter& painter, const QImage& shape, QPoint offset, int blurRadius,
                    int opacity) {
    // Each of the three pass pairs spreads alpha by up to the radius, so the blur reaches 3r
    // beyond the shape, and the margin gives it that room. A radius of 0 leaves the alpha
    // unblurred.
    const int margin = blurRadius * 3;
    const int width = shape.width() + 2 * margin;
    const int height = shape.height() + 2 * margin;
    const QImage source = shape.convertToFormat(QImage::Format_ARGB32);
    std::vector<int> alpha(static_cast<std::size_t>(width * height), 0);
    for (int y = 0; y < shape.height(); ++y)
        for (int x = 0; x < shape.width(); ++x)
            alpha[(y + margin) * width + x + margin] = qAlpha(source.pixel(x, y));
    for (int pass = 0; pass < 3; ++pass) {
        BoxBlur(alpha, width, height, blurRadius, true);
        BoxBlur(alpha, width, height, blurRadius, false);
    }
    // The shadow colour is a dark blue-black, with alpha scaled by opacity / 255: at opacity 120,
    // alpha 255 becomes 120.
    QImage shadow(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            shadow.setPixel(x, y, qRgba(0, 16, 40, alpha[y * width + x] * opacity / 255));
    painter.drawImage(offset - QPoint(margin, margin), shadow);
}

} // namespace snipora::Skin::Art
