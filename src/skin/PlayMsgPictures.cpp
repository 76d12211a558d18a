/*
 * Paints the 340x180 background of the play message window and its close-button faces. The
 * background is a border ring around a glossy blue title band, a darker rule and a white body,
 * with small raised headphones at the top left. The close faces are the shared close layer painted
 * over their spot on this background.
 */
#include "skin/SkinArt.h"
#include "skin/SkinPictures.h"

#include <QLinearGradient>
#include <QPainter>

namespace snipora::Skin {

using namespace Art;

namespace {

constexpr int Width = 340;
constexpr int Height = 180;
// The title band fills the rows inside the border ring down to this one, a darker rule.
constexpr int BandBottom = 26;
const QRect SysCloseButtonPlace{287, 1, 40, 20};

} // namespace

QImage PlayMsgBackground() {
    QImage image = NewOpaque(Width, Height, Magenta);
    QPainter painter(&image);
    painter.setPen(BorderRing);
    painter.drawRect(1, 1, Width - 3, Height - 3);

    const int inLeft = 2, inWidth = Width - 4;
    // The band covers rows 2 to 25 and the rule sits on row 26. The white body then runs from 27
    // to 177, meeting the ring at row 178.
    const QRect band(inLeft, 2, inWidth, BandBottom - 2);
    painter.fillRect(band, TwoTone(QLinearGradient(0, band.top(), 0, band.bottom() + 1),
                                   QColor(80, 148, 214), QColor(40, 102, 170)));
    const auto gloss =
        TwoTone(QLinearGradient(0, 2, 0, 14), QColor(255, 255, 255, 56), QColor(255, 255, 255, 10));
    painter.fillRect(QRect(inLeft, 2, inWidth, 12), gloss);
    painter.fillRect(QRect(inLeft, 2, inWidth, 1), QColor(255, 255, 255, 70));
    painter.fillRect(QRect(inLeft, BandBottom, inWidth, 1), QColor(26, 74, 134));
    painter.fillRect(QRect(inLeft, BandBottom + 1, inWidth, Height - BandBottom - 3), Qt::white);

    SetUpPainter(painter);
    DrawRaisedHeadphones(painter, QPoint(6, 4), 18, 1, 1);
    return image;
}

QImage PlayMsgCloseButtonFace(Face face) {
    static const QImage background = PlayMsgBackground();
    return FaceOverBackground(background, SysCloseButtonPlace, CloseButtonLayer(face == Face::Hot));
}

} // namespace snipora::Skin
