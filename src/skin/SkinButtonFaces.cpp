/*
 * Builds the faces of the three big 64x64 bitmap buttons, Open, Save and About, each an icon above
 * a caption. ContentLayer renders an icon painter and the caption into a transparent layer.
 * BigFace turns that layer into a face state: greyed for Disabled, as is for Up, and otherwise
 * brightened over a translucent rounded plate. The result is composited over the button's place on
 * the main background, so unchanged pixels come out olive. The QString overloads take any caption
 * text but always size it as Captions::English.
 */
#include "skin/SkinPictures.h"

#include "skin/SkinArt.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <functional>

namespace snipora::Skin {

using namespace Art;

namespace {

using IconPainter = std::function<void(QPainter&)>;

// Icons are painted in the 64x64 layer's coordinates and stay above row 40, leaving rows 43 to 59
// for the caption. The back panel with its tab goes first, then a white sheet, then the slanted
// front, which hides the sheet's lower part.
void PaintFolder(QPainter& painter) {
    QPainterPath back;
    back.moveTo(14, 9);
    back.lineTo(24, 9);
    back.lineTo(27, 12);
    back.lineTo(48, 12);
    back.quadTo(50, 12, 50, 14);
    back.lineTo(50, 34);
    back.lineTo(14, 34);
    back.closeSubpath();
    const auto backFill =
        TwoTone(QLinearGradient(0, 9, 0, 34), QColor(236, 178, 58), QColor(200, 132, 24));
    painter.setPen(QPen(QColor(150, 96, 14), 1));
    painter.setBrush(backFill);
    painter.drawPath(back);

    painter.setPen(QPen(QColor(200, 206, 214), 0.8));
    painter.setBrush(QColor(252, 252, 250));
    painter.drawRect(QRectF(18.5, 14.5, 27, 16));

    QPainterPath front;
    front.moveTo(17, 19);
    front.lineTo(53, 19);
    front.lineTo(48.5, 35);
    front.lineTo(12.5, 35);
    front.closeSubpath();
    const auto frontFill =
        TwoTone(QLinearGradient(0, 19, 0, 35), QColor(255, 222, 120), QColor(240, 172, 40));
    painter.setPen(QPen(QColor(160, 104, 16), 1, Qt::SolidLine, Qt::SquareCap, Qt::RoundJoin));
    painter.setBrush(frontFill);
    painter.drawPath(front);
    painter.setPen(QPen(QColor(255, 244, 200, 200), 1));
    painter.drawLine(QPointF(18, 20.2), QPointF(51.6, 20.2));
}

// The disk body has cut top-right and rounded other corners, a metal shutter, a ruled label, and a
// green badge with a downward arrow overlapping its lower right.
void PaintFloppy(QPainter& painter) {
    const QRectF body(15.5, 4.5, 33, 32);
    QPainterPath outline;
    outline.moveTo(body.left() + 3, body.top());
    outline.lineTo(body.right() - 5, body.top());
    outline.lineTo(body.right(), body.top() + 5);
    outline.lineTo(body.right(), body.bottom() - 3);
    outline.quadTo(body.right(), body.bottom(), body.right() - 3, body.bottom());
    outline.lineTo(body.left() + 3, body.bottom());
    outline.quadTo(body.left(), body.bottom(), body.left(), body.bottom() - 3);
    outline.lineTo(body.left(), body.top() + 3);
    outline.quadTo(body.left(), body.top(), body.left() + 3, body.top());
    const auto fill = TwoTone(QLinearGradient(0, body.top(), 0, body.bottom()), QColor(74, 88, 118),
                              QColor(36, 44, 66));
    painter.setPen(QPen(QColor(20, 26, 42), 1));
    painter.setBrush(fill);
    painter.drawPath(outline);

    const auto metal =
        TwoTone(QLinearGradient(0, 4.5, 0, 15), QColor(236, 240, 246), QColor(176, 186, 200));
    painter.setPen(QPen(QColor(120, 130, 146), 0.8));
    painter.setBrush(metal);
    painter.drawRect(QRectF(22.5, 4.5, 18, 11));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(58, 66, 86));
    painter.drawRect(QRectF(34, 6.5, 4, 7));

    painter.setPen(QPen(QColor(190, 198, 210), 0.8));
    painter.setBrush(QColor(252, 252, 252));
    painter.drawRoundedRect(QRectF(20.5, 20.5, 23, 14), 1.5, 1.5);
    painter.setPen(QPen(QColor(150, 180, 220), 1));
    for (const double y : {25.5, 29.5})
        painter.drawLine(QPointF(23, y), QPointF(41, y));

    const QPointF badge(46, 32);
    const auto badgeFill = TwoTone(QRadialGradient(badge - QPointF(2, 2), 9), QColor(130, 226, 110),
                                   QColor(30, 150, 54));
    painter.setPen(QPen(QColor(255, 255, 255), 1.3));
    painter.setBrush(badgeFill);
    painter.drawEllipse(badge, 7, 7);
    QPainterPath arrow;
    arrow.moveTo(badge + QPointF(-1.4, -4));
    arrow.lineTo(badge + QPointF(1.4, -4));
    arrow.lineTo(badge + QPointF(1.4, -0.2));
    arrow.lineTo(badge + QPointF(3.8, -0.2));
    arrow.lineTo(badge + QPointF(0, 4));
    arrow.lineTo(badge + QPointF(-3.8, -0.2));
    arrow.lineTo(badge + QPointF(-1.4, -0.2));
    arrow.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawPath(arrow);
}

// The dot, the stem, a short left serif at the stem's top and a wider foot together make the
// letter inside the ringed disc.
void PaintInfo(QPainter& painter) {
    const QPointF centre(32, 20.5);
    const auto fill = TwoTone(QRadialGradient(centre - QPointF(5, 7), 22), QColor(255, 255, 255),
                              QColor(206, 226, 248));
    painter.setPen(QPen(QColor(26, 88, 168), 1.4));
    painter.setBrush(fill);
    painter.drawEllipse(centre, 15.5, 15.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(28, 100, 190));
    painter.drawEllipse(QPointF(32, 11.8), 2.6, 2.6);
    painter.drawRoundedRect(QRectF(29.8, 16.5, 4.4, 13.5), 1.2, 1.2);
    painter.drawRoundedRect(QRectF(27.5, 16.5, 5, 2.4), 0.8, 0.8);
    painter.drawRoundedRect(QRectF(27.5, 28, 9, 2.4), 0.8, 0.8);
}

// The caption's font, made smaller until a long translation fits the face.
QFont CaptionFont(const QString& caption, Captions captions) {
    // The size drops one pixel at a time while the caption is wider than 62 pixels, but never
    // below 8, so a long enough caption can still overflow. For example, a caption measuring 70
    // pixels at 12 is retried at 11, 10 and so on until it fits or reaches 8.
    constexpr int room = 62;
    QFont font = captions == Captions::Chinese ? ChineseFont(13) : LatinFont(12, true);
    while (font.pixelSize() > 8 && QFontMetrics(font).horizontalAdvance(caption) > room)
        font.setPixelSize(font.pixelSize() - 1);
    return font;
}

QImage ContentLayer(const IconPainter& paintIcon, const QString& caption, Captions captions) {
    // The icon is drawn into its own image so its soft shadow comes from the icon's alpha alone,
    // not from the caption.
    QImage icon = NewTransparent(64, 64);
    {
        QPainter painter(&icon);
        SetUpPainter(painter);
        paintIcon(painter);
    }
    QImage layer = NewTransparent(64, 64);
    QPainter painter(&layer);
    SetUpPainter(painter);
    // The shadow sits one pixel down with blur radius 1 and is drawn first, so the icon covers it.
    DrawSoftShadow(painter, icon, QPoint(0, 1), 1, 120);
    painter.drawImage(0, 0, icon);

    painter.setFont(CaptionFont(caption, captions));
    const QRect textBox(0, 43, 64, 17);
    painter.setPen(QColor(8, 36, 80, 150));
    // A dark, half-opaque copy one pixel lower sits under the white caption as its drop shadow.
    painter.drawText(textBox.translated(0, 1), Qt::AlignHCenter | Qt::AlignVCenter, caption);
    painter.setPen(Qt::white);
    painter.drawText(textBox, Qt::AlignHCenter | Qt::AlignVCenter, caption);
    return layer;
}

QImage BigFace(const QRect& place, Face face, const IconPainter& paintIcon, const QString& caption,
               Captions captions) {
    QImage content = ContentLayer(paintIcon, caption, captions);
    // Only Disabled and Up reuse the content as it stands; any other face takes the hot path
    // below.
    if (face == Face::Disabled)
        return FaceOverBackground(place, Greyed(content));
    if (face == Face::Up)
        return FaceOverBackground(place, content);

    QImage layer = NewTransparent(64, 64);
    QPainter painter(&layer);
    SetUpPainter(painter);
    const auto plate =
        TwoTone(QLinearGradient(0, 0, 0, 64), QColor(255, 255, 255, 70), QColor(255, 255, 255, 26));
    painter.setPen(QPen(QColor(255, 255, 255, 120), 1));
    painter.setBrush(plate);
    painter.drawRoundedRect(QRectF(1.5, 1.5, 61, 61), 6, 6);
    painter.drawImage(0, 0, Brightened(content, 18));
    // Ending the painter finishes the layer before it is composited.
    painter.end();
    return FaceOverBackground(place, layer);
}

} // namespace

QImage OpenButtonFace(Face face, Captions captions) {
    // The Captions value picks both the caption text and, through CaptionFont, the Chinese font at
    // 13 pixels or the bold Latin font at 12.
    return BigFace(OpenButtonPlace, face, PaintFolder,
                   captions == Captions::Chinese ? QString::fromUtf8("打开") : "Open", captions);
}

QImage SaveButtonFace(Face face, Captions captions) {
    return BigFace(SaveButtonPlace, face, PaintFloppy,
                   captions == Captions::Chinese ? QString::fromUtf8("另存为") : "Save As",
                   captions);
}

QImage AboutButtonFace(Face face, Captions captions) {
    return BigFace(AboutButtonPlace, face, PaintInfo,
                   captions == Captions::Chinese ? QString::fromUtf8("关于") : "About", captions);
}

QImage OpenButtonFace(Face face, const QString& caption) {
    // Captions::English only chooses the font here, so any caption text is sized with the bold
    // Latin font and its family fallbacks.
    return BigFace(OpenButtonPlace, face, PaintFolder, caption, Captions::English);
}

QImage SaveButtonFace(Face face, const QString& caption) {
    return BigFace(SaveButtonPlace, face, PaintFloppy, caption, Captions::English);
}

QImage AboutButtonFace(Face face, const QString& caption) {
    return BigFace(AboutButtonPlace, face, PaintInfo, caption, Captions::English);
}

} // namespace snipora::Skin
