#pragma once

#include <QImage>
#include <QString>

// Every skin picture of the program, painted in code at its exact size. Faces of bitmap
// buttons are painted on olive (128, 128, 0), the colour the buttons leave transparent; their
// soft edges are blended with the main background at the button's place, so they belong
// there. The thumb strip and the busy plate are opaque on white, the glyphs and the 16x16
// file icons and the app icon carry an alpha channel; the knob is opaque on white. Text needs a
// QGuiApplication.
namespace snipora::Skin {

enum class Face { Up, Hot, Disabled };
enum class Captions { English, Chinese };

QImage MainBackground();                              // 592x452
QImage OpenButtonFace(Face face, Captions captions);  // 64x64, Up and Hot
QImage SaveButtonFace(Face face, Captions captions);  // 64x64, Up, Hot and Disabled
QImage AboutButtonFace(Face face, Captions captions); // 64x64, Up and Hot
// The same faces with a caption of a language file, in a smaller font where it is long.
QImage OpenButtonFace(Face face, const QString& caption);
QImage SaveButtonFace(Face face, const QString& caption);
QImage AboutButtonFace(Face face, const QString& caption);
QImage CloseButtonFace(Face face);    // 40x20, Up and Hot
QImage MinimizeButtonFace(Face face); // 27x20, Up and Hot
QImage TrackThumb();                  // 54x18: three 18x18 thumbs side by side
QImage PlayGlyph();                   // 16x16
QImage StopGlyph();                   // 16x16
QImage FileLoadedIcon();              // 16x16
QImage NoFileIcon();                  // 16x16
QImage BusyPlate();                   // 190x50
QImage AppIcon();                     // 64x64

// The play-start dialog.
QImage PlayMsgBackground();               // 340x180
QImage PlayMsgCloseButtonFace(Face face); // 40x20, Up and Hot
QImage PositionKnob();                    // 16x16, the position bar's thumb on white

// The About box.
QImage AboutBackground();               // 418x283
QImage AboutCloseButtonFace(Face face); // 40x20, Up and Hot

} // namespace snipora::Skin
