/*
 * Renders the skin pictures and writes them as image files into a folder given on the command
 * line. With just the folder, it writes every picture from SkinPictures as a PNG named after it,
 * including a composed main-window preview for each caption language. With --assets before the
 * folder, it writes only the four marker bitmaps and the application icon. Each picture comes from
 * calling the skin functions directly. Save reports each failed write, and the remaining files are
 * still written.
 */
#include "base/Version.h"
#include "skin/MarkerPictures.h"
#include "skin/SkinArt.h"
#include "skin/SkinPictures.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <utility>
#include <vector>

namespace {

// Makes every pixel that exactly equals olive fully transparent, so the main background shows
// through where FaceOverBackground marked the button as unchanged. The faces are 32-bit with full
// alpha, so pixel() returns olive pixels with alpha 255, matching Olive.rgb().
QImage WithoutOlive(const QImage& face) {
    QImage image = face.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == snipora::Skin::Art::Olive.rgb())
                image.setPixel(x, y, qRgba(0, 0, 0, 0));
    return image;
}

// The pictures in their places on the main window, to judge them together.
QImage Preview(snipora::Skin::Captions captions) {
    using namespace snipora::Skin;
    using namespace snipora::Skin::Art;
    QImage image = MainBackground();
    QPainter painter(&image);
    painter.drawImage(OpenButtonPlace.topLeft(), WithoutOlive(OpenButtonFace(Face::Up, captions)));
    // Open is shown up, Save disabled and About hot, so one preview shows all three face states
    // over the background they were cut from.
    painter.drawImage(SaveButtonPlace.topLeft(),
                      WithoutOlive(SaveButtonFace(Face::Disabled, captions)));
    painter.drawImage(AboutButtonPlace.topLeft(),
                      WithoutOlive(AboutButtonFace(Face::Hot, captions)));
    painter.drawImage(CloseButtonPlace.topLeft(), WithoutOlive(CloseButtonFace(Face::Up)));
    painter.drawImage(MinimizeButtonPlace.topLeft(), WithoutOlive(MinimizeButtonFace(Face::Up)));
    painter.drawImage(129, 173, MarkerPicture(Marker::Start, true));
    painter.drawImage(560, 173, MarkerPicture(Marker::End, true));
    painter.fillRect(QRect(136, 197, 433, 4), FrameBlue);
    // TrackThumb is a 54x18 strip of three 18-pixel cells; each call cuts one cell out by its
    // source rectangle.
    painter.drawImage(QPoint(300, 190), TrackThumb(), QRect(0, 0, 18, 18));
    painter.drawImage(QPoint(340, 190), TrackThumb(), QRect(18, 0, 18, 18));
    painter.drawImage(QPoint(380, 190), TrackThumb(), QRect(36, 0, 18, 18));
    painter.drawImage(420, 120, PlayGlyph());
    painter.drawImage(510, 120, StopGlyph());
    painter.drawImage(201, 251, BusyPlate());
    painter.drawImage(10, 430, FileLoadedIcon());
    painter.drawImage(566, 430, NoFileIcon());
    painter.drawImage(60, 300, AppIcon());

    // Stand-ins for the labels the window puts over the pictures.
    QFont bold("DejaVu Sans");
    bold.setPixelSize(11);
    bold.setBold(true);
    QFont plain("WenQuanYi Zen Hei");
    plain.setPixelSize(12);
    painter.setPen(Qt::white);
    painter.setFont(bold);
    painter.drawText(12, 19, QStringLiteral("Snipora ") + QString::fromLatin1(snipora::Version));
    painter.setFont(plain);
    painter.drawText(233, 251 + 31, QString::fromUtf8("正在打开......"));
    painter.drawText(
        30, 442,
        QString::fromUtf8("点击“打开”选择MP3文件，拖动①和②设定起止点，然后点击“保存”新MP3文件。"));
    return image;
}

using Named = std::pair<QString, QImage>;

std::vector<Named> SkinPictures() {
    using namespace snipora::Skin;
    // Sixteen fixed pictures; the loops below add the big-button faces and a preview for each
    // caption language.
    std::vector<Named> pictures{
        {"MainBackground", MainBackground()},
        {"CloseUp", CloseButtonFace(Face::Up)},
        {"CloseHot", CloseButtonFace(Face::Hot)},
        {"MinimizeUp", MinimizeButtonFace(Face::Up)},
        {"MinimizeHot", MinimizeButtonFace(Face::Hot)},
        {"TrackThumb", TrackThumb()},
        {"PlayGlyph", PlayGlyph()},
        {"StopGlyph", StopGlyph()},
        {"FileLoadedIcon", FileLoadedIcon()},
        {"NoFileIcon", NoFileIcon()},
        {"BusyPlate", BusyPlate()},
        {"AppIcon", AppIcon()},
        {"PlayMsgBackground", PlayMsgBackground()},
        {"PlayMsgCloseUp", PlayMsgCloseButtonFace(Face::Up)},
        {"PlayMsgCloseHot", PlayMsgCloseButtonFace(Face::Hot)},
        {"PositionKnob", PositionKnob()},
    };
    const std::pair<Captions, QString> languages[] = {{Captions::English, "En"},
                                                      {Captions::Chinese, "Zh"}};
    const std::pair<Face, QString> faces[] = {
        {Face::Up, "Up"}, {Face::Hot, "Hot"}, {Face::Disabled, "Disabled"}};
    // Each language adds Open and About in Up and Hot, Save in Up, Hot and Disabled, and a
    // preview. That is eight pictures per language, sixteen for both, and thirty-two with the
    // fixed list. Names put the face before the language, as in SaveDisabledZh.
    for (const auto& [captions, language] : languages) {
        for (const auto& [face, faceName] : faces) {
            const QString suffix = faceName + language;
            if (face != Face::Disabled) {
                pictures.emplace_back("Open" + suffix, OpenButtonFace(face, captions));
                pictures.emplace_back("About" + suffix, AboutButtonFace(face, captions));
            }
            pictures.emplace_back("Save" + suffix, SaveButtonFace(face, captions));
        }
        pictures.emplace_back("Preview" + language, Preview(captions));
    }
    return pictures;
}

bool Save(const QImage& image, const QString& path) {
    // QImage::save picks the format from the file suffix, which is how the .png and .bmp paths get
    // their formats.
    if (image.save(path))
        return true;
    std::fprintf(stderr, "Cannot write %s\n", qPrintable(path));
    return false;
}

} // namespace

int main(int argc, char** argv) {
    // Fonts and text drawing need the QGuiApplication to exist before any picture is painted.
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Two arguments means program and folder; three means program, --assets and folder. Anything
    // else prints usage and exits with 2. In both forms the folder is the last argument.
    const bool assets = args.size() == 3 && args[1] == "--assets";
    if (args.size() != 2 && !assets) {
        std::fprintf(stderr, "usage: snipora-skin-export [--assets] <folder>\n");
        return 2;
    }
    const QDir folder(args.last());
    // mkpath(".") creates the folder and any missing parents, and also succeeds when it already
    // exists.
    if (!folder.mkpath(".")) {
        std::fprintf(stderr, "Cannot create %s\n", qPrintable(args.last()));
        return 1;
    }

    // Using &= keeps going after a failed write, so every file is attempted; the exit code is 1 if
    // any write failed.
    bool ok = true;
    if (assets) {
        using snipora::Skin::Marker;
        ok &= Save(snipora::Skin::MarkerPicture(Marker::Start, true),
                   folder.filePath("MarkStart.bmp"));
        ok &= Save(snipora::Skin::MarkerPicture(Marker::End, true), folder.filePath("MarkEnd.bmp"));
        ok &= Save(snipora::Skin::MarkerPicture(Marker::Start, false),
                   folder.filePath("MarkStartD.bmp"));
        ok &=
            Save(snipora::Skin::MarkerPicture(Marker::End, false), folder.filePath("MarkEndD.bmp"));
        ok &= Save(snipora::Skin::AppIcon(), folder.filePath("snipora.png"));
    } else {
        for (const auto& [name, image] : SkinPictures())
            ok &= Save(image, folder.filePath(name + ".png"));
    }
    return ok ? 0 : 1;
}
