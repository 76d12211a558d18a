/*
 * Paints the About dialog's 418x283 background and the close-button faces cut from it. The layout
 * follows the main window's in a smaller frame: a border ring, a glossy blue title band, a white
 * body, a blue footer, and raised headphones in the title band. Each close face is the shared
 * close layer painted over its spot on this background, with unchanged pixels turned olive.
 */
#include "skin/SkinArt.h"
#include "skin/SkinPictures.h"

#include <QLinearGradient>
#include <QPainter>

namespace snipora::Skin {

using namespace Art;

namespace {

constexpr int Width = 418;
constexpr int Height = 283;
// The footer band behind the separator and the OK button starts at this row.
constexpr int FooterTop = 218;
const QRect SysCloseButtonPlace{366, 1, 40, 20};

void PaintBand(QPainter& painter, const QRect& band, const QColor& top, const QColor& bottom) {
    // The gradient ends at bottom() + 1, one row past the band, so its stops span exactly the
    // band's rows.
    painter.fillRect(band,
                     TwoTone(QLinearGradient(0, band.top(), 0, band.bottom() + 1), top, bottom));
}

} // namespace

QImage AboutBackground() {
    QImage image = NewOpaque(Width, Height, Magenta);
    QPainter painter(&image);
    painter.setPen(BorderRing);
    // The ring covers columns 1 to 416 and rows 1 to 281, leaving the outermost pixel line
    // magenta. The fills below start at 2, so they stay inside it.
    painter.drawRect(1, 1, Width - 3, Height - 3);

    const int inLeft = 2, inWidth = Width - 4;
    PaintBand(painter, QRect(inLeft, 2, inWidth, TitleBandBottom - 2), QColor(80, 148, 214),
              QColor(34, 94, 162));
    const auto gloss =
        TwoTone(QLinearGradient(0, 2, 0, 56), QColor(255, 255, 255, 52), QColor(255, 255, 255, 8));
    painter.fillRect(QRect(inLeft, 2, inWidth, 54), gloss);
    painter.fillRect(QRect(inLeft, 2, inWidth, 1), QColor(255, 255, 255, 70));
    painter.fillRect(QRect(inLeft, TitleBandBottom, inWidth, 1), QColor(26, 74, 134));
    painter.fillRect(QRect(inLeft, TitleBandBottom + 1, inWidth, FooterTop - TitleBandBottom - 1),
                     Qt::white);
    PaintBand(painter, QRect(inLeft, FooterTop, inWidth, Height - 2 - FooterTop),
              QColor(52, 116, 184), QColor(30, 80, 142));
    painter.fillRect(QRect(inLeft, FooterTop, inWidth, 1), QColor(26, 74, 134));

    SetUpPainter(painter);
    DrawRaisedHeadphones(painter, QPoint(18, 24), 60, 3, 2);
    return image;
}

QImage AboutCloseButtonFace(Face face) {
    // Built once, on the first call, and shared by both faces.
    static const QImage background = AboutBackground();
    return FaceOverBackground(background, SysCloseButtonPlace, CloseButtonLayer(face == Face::Hot));
}

} // namespace snipora::Skin
