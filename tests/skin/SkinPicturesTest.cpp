/*
 * Checks the generated skin pictures against fixed expectations. These cover exact sizes, a
 * magenta outer frame with a border ring inside it, white bodies, and bands where blue clearly
 * exceeds red. Button faces are checked for olive transparency with no olive-tinted fringe. A hot
 * face must be brighter than its up face, and a disabled one less saturated. Small glyphs must be
 * transparent at the corners and opaque at the centre. Parameter tables drive the size and
 * button-face suites, and each test calls the generators again for its own image.
 */
#include "skin/SkinPictures.h"

#include <QColor>
#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace snipora::Skin;

struct Picture {
    const char* name;
    std::function<QImage()> make;
    QSize size;
};

void PrintTo(const Picture& picture, std::ostream* os) {
    *os << picture.name;
}

// Lambdas fix the face and caption for generators that take arguments, so every entry fits a
// no-argument maker.
const Picture pictures[] = {
    {"MainBackground", MainBackground, {592, 452}},
    {"OpenUp", [] { return OpenButtonFace(Face::Up, Captions::English); }, {64, 64}},
    {"SaveDisabled", [] { return SaveButtonFace(Face::Disabled, Captions::Chinese); }, {64, 64}},
    {"AboutHot", [] { return AboutButtonFace(Face::Hot, Captions::Chinese); }, {64, 64}},
    {"Close", [] { return CloseButtonFace(Face::Hot); }, {40, 20}},
    {"Minimize", [] { return MinimizeButtonFace(Face::Up); }, {27, 20}},
    {"TrackThumb", TrackThumb, {54, 18}},
    {"PlayGlyph", PlayGlyph, {16, 16}},
    {"StopGlyph", StopGlyph, {16, 16}},
    {"FileLoadedIcon", FileLoadedIcon, {16, 16}},
    {"NoFileIcon", NoFileIcon, {16, 16}},
    {"BusyPlate", BusyPlate, {190, 50}},
    {"AppIcon", AppIcon, {64, 64}},
    {"PlayMsgBackground", PlayMsgBackground, {340, 180}},
    {"PlayMsgClose", [] { return PlayMsgCloseButtonFace(Face::Hot); }, {40, 20}},
    {"PositionKnob", PositionKnob, {16, 16}},
    {"AboutBackground", AboutBackground, {418, 283}},
    {"AboutClose", [] { return AboutCloseButtonFace(Face::Up); }, {40, 20}},
};

class SkinPictureSize : public testing::TestWithParam<Picture> {};

TEST_P(SkinPictureSize, IsExact) {
    // Only the dimensions are compared here; the content is checked by the tests below.
    EXPECT_EQ(GetParam().make().size(), GetParam().size);
}

INSTANTIATE_TEST_SUITE_P(All, SkinPictureSize, testing::ValuesIn(pictures),
                         [](const auto& info) { return info.param.name; });

TEST(MainBackground, MagentaFrameAndBorderRingEnclosePictureWithoutMagenta) {
    const QImage image = MainBackground();
    const QRgb magenta = qRgb(255, 0, 255);
    const QRgb ring = qRgb(74, 121, 161);
    // The alpha byte is masked off, so only RGB is compared; the expected colours are masked the
    // same way.
    const auto at = [&image](int x, int y) { return image.pixel(x, y) & 0xFFFFFF; };
    for (int x = 0; x < 592; ++x) {
        ASSERT_EQ(at(x, 0), magenta & 0xFFFFFF) << "top, x " << x;
        ASSERT_EQ(at(x, 451), magenta & 0xFFFFFF) << "bottom, x " << x;
    }
    for (int y = 0; y < 452; ++y) {
        ASSERT_EQ(at(0, y), magenta & 0xFFFFFF) << "left, y " << y;
        ASSERT_EQ(at(591, y), magenta & 0xFFFFFF) << "right, y " << y;
    }
    // One pixel in from the frame, the ring must run along the full inner edge, from 1 to 590
    // across and 1 to 450 down.
    for (int x = 1; x <= 590; ++x) {
        ASSERT_EQ(at(x, 1), ring & 0xFFFFFF) << "ring top, x " << x;
        ASSERT_EQ(at(x, 450), ring & 0xFFFFFF) << "ring bottom, x " << x;
    }
    for (int y = 1; y <= 450; ++y) {
        ASSERT_EQ(at(1, y), ring & 0xFFFFFF) << "ring left, y " << y;
        ASSERT_EQ(at(590, y), ring & 0xFFFFFF) << "ring right, y " << y;
    }
    // The window shows everything inside the ring; magenta there would leak into view.
    for (int y = 2; y <= 449; ++y)
        for (int x = 2; x <= 589; ++x)
            ASSERT_NE(at(x, y), magenta & 0xFFFFFF) << x << ", " << y;
}

TEST(MainBackground, BodyIsWhiteBetweenTheBands) {
    const QImage image = MainBackground();
    // Rows 105 and 424 must be pure white across the whole inner width. The rows just outside
    // them, 104 and 425, are sampled at x 300 as band pixels.
    for (const int y : {105, 424})
        for (int x = 2; x <= 589; ++x)
            ASSERT_EQ(image.pixel(x, y), qRgb(255, 255, 255)) << x << ", " << y;
    // A band pixel counts as blue when its blue channel exceeds its red by more than 60.
    EXPECT_GT(qBlue(image.pixel(300, 104)), qRed(image.pixel(300, 104)) + 60) << "title band";
    EXPECT_GT(qBlue(image.pixel(300, 425)), qRed(image.pixel(300, 425)) + 60) << "footer band";
}

struct ButtonFace {
    const char* name;
    std::function<QImage(Face)> make;
    // When set, the Disabled face is also checked; otherwise only Up and Hot are.
    bool hasDisabled;
};

void PrintTo(const ButtonFace& face, std::ostream* os) {
    *os << face.name;
}

const ButtonFace buttonFaces[] = {
    {"OpenEnglish", [](Face f) { return OpenButtonFace(f, Captions::English); }, false},
    {"OpenChinese", [](Face f) { return OpenButtonFace(f, Captions::Chinese); }, false},
    {"SaveEnglish", [](Face f) { return SaveButtonFace(f, Captions::English); }, true},
    {"SaveChinese", [](Face f) { return SaveButtonFace(f, Captions::Chinese); }, true},
    {"AboutEnglish", [](Face f) { return AboutButtonFace(f, Captions::English); }, false},
    {"AboutChinese", [](Face f) { return AboutButtonFace(f, Captions::Chinese); }, false},
    {"Close", [](Face f) { return CloseButtonFace(f); }, false},
    {"Minimize", [](Face f) { return MinimizeButtonFace(f); }, false},
    {"PlayMsgClose", [](Face f) { return PlayMsgCloseButtonFace(f); }, false},
    {"AboutClose", [](Face f) { return AboutCloseButtonFace(f); }, false},
};

class SkinButtonFace : public testing::TestWithParam<ButtonFace> {
protected:
    std::vector<Face> Faces() const {
        if (GetParam().hasDisabled)
            return {Face::Up, Face::Hot, Face::Disabled};
        return {Face::Up, Face::Hot};
    }
};

// The colour a button leaves transparent.
constexpr QRgb olive = qRgb(128, 128, 0);

bool IsOlive(const QImage& image, int x, int y) {
    // Forcing the alpha byte to opaque makes the test depend on RGB alone, whatever alpha the
    // image carries.
    return (image.pixel(x, y) | 0xFF000000) == olive;
}

// Mean brightness and colourfulness of a face where both it and `other` show pixels.
struct Look {
    double brightness = 0;
    double saturation = 0;
};

// Averages HSV value and saturation over the pixels that are not olive in either image, so both
// faces of a pair are measured over the same pixels. If no such pixel exists, count stays 0 and
// both means become NaN, which then fails every comparison.
Look LookOf(const QImage& face, const QImage& other) {
    Look look;
    int count = 0;
    for (int y = 0; y < face.height(); ++y)
        for (int x = 0; x < face.width(); ++x) {
            if (IsOlive(face, x, y) || IsOlive(other, x, y))
                continue;
            const QColor colour = face.pixelColor(x, y);
            look.brightness += colour.valueF();
            look.saturation += colour.hsvSaturationF();
            ++count;
        }
    look.brightness /= count;
    look.saturation /= count;
    return look;
}

// A button leaves exactly olive transparent. Soft edges painted onto olive would keep part of
// it and show as a yellowish fringe: red and green alike, blue well below them.
TEST_P(SkinButtonFace, EdgesCarryNoOliveTint) {
    for (const Face face : Faces()) {
        const QImage image = GetParam().make(face);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                if (IsOlive(image, x, y))
                    continue;
                // A pixel is an edge when any of its four neighbours is olive; the bounds checks
                // keep lookups inside the image.
                const bool edge = (x > 0 && IsOlive(image, x - 1, y)) ||
                                  (y > 0 && IsOlive(image, x, y - 1)) ||
                                  (x + 1 < image.width() && IsOlive(image, x + 1, y)) ||
                                  (y + 1 < image.height() && IsOlive(image, x, y + 1));
                const QRgb p = image.pixel(x, y);
                // Example: olive itself, (128,128,0), has red minus green 0 < 32 and 0+48 < 128,
                // so it counts as tinted. A neutral grey such as (128,128,128) does not, because
                // its blue is not far enough below.
                const bool tinted = std::abs(qRed(p) - qGreen(p)) < 32 &&
                                    qBlue(p) + 48 < std::min(qRed(p), qGreen(p));
                ASSERT_FALSE(edge && tinted) << "face " << int(face) << " at " << x << ", " << y
                                             << ": " << QColor(p).name().toStdString();
            }
    }
}

TEST_P(SkinButtonFace, HotIsBrighterAndDisabledIsGrey) {
    const QImage up = GetParam().make(Face::Up);
    const QImage hot = GetParam().make(Face::Hot);
    // Swapping the arguments keeps the same pixel mask, so the two brightness means compare like
    // with like.
    EXPECT_GT(LookOf(hot, up).brightness, LookOf(up, hot).brightness);
    if (GetParam().hasDisabled) {
        const QImage disabled = GetParam().make(Face::Disabled);
        // The disabled face must be less colourful than the up face over their shared opaque
        // pixels.
        EXPECT_LT(LookOf(disabled, up).saturation, LookOf(up, disabled).saturation);
    }
}

INSTANTIATE_TEST_SUITE_P(All, SkinButtonFace, testing::ValuesIn(buttonFaces),
                         [](const auto& info) { return info.param.name; });

TEST(SkinButtonFace, BigFacesShowTheBackgroundAroundTheirPlate) {
    for (const QImage& face :
         {OpenButtonFace(Face::Hot, Captions::English), SaveButtonFace(Face::Up, Captions::Chinese),
          AboutButtonFace(Face::Hot, Captions::Chinese)}) {
        // All four corners of these 64×64 faces must be olive, so the rounded plate leaves the
        // background visible.
        for (const QPoint corner : {QPoint(0, 0), QPoint(63, 0), QPoint(0, 63), QPoint(63, 63)})
            EXPECT_EQ(face.pixel(corner) | 0xFF000000, olive) << corner.x() << ", " << corner.y();
    }
}

TEST(SkinButtonFace, CaptionFollowsTheLanguage) {
    // QImage inequality compares pixel content, so the two captions must produce different
    // pictures.
    EXPECT_NE(OpenButtonFace(Face::Up, Captions::English),
              OpenButtonFace(Face::Up, Captions::Chinese));
    EXPECT_NE(SaveButtonFace(Face::Disabled, Captions::English),
              SaveButtonFace(Face::Disabled, Captions::Chinese));
}

TEST(PlayMsgBackground, MagentaFrameBorderRingTitleBandAndWhiteBody) {
    const QImage image = PlayMsgBackground();
    // Here alpha is forced to opaque instead of masked off, so the comparisons are made against
    // opaque qRgb values.
    const auto at = [&image](int x, int y) { return image.pixel(x, y) | 0xFF000000; };
    const QRgb magenta = qRgb(255, 0, 255);
    const QRgb ring = qRgb(74, 121, 161);
    for (int x = 0; x < 340; ++x) {
        ASSERT_EQ(at(x, 0), magenta) << "top, x " << x;
        ASSERT_EQ(at(x, 179), magenta) << "bottom, x " << x;
    }
    for (int y = 0; y < 180; ++y) {
        ASSERT_EQ(at(0, y), magenta) << "left, y " << y;
        ASSERT_EQ(at(339, y), magenta) << "right, y " << y;
    }
    for (int x = 1; x <= 338; ++x) {
        ASSERT_EQ(at(x, 1), ring) << "ring top, x " << x;
        ASSERT_EQ(at(x, 178), ring) << "ring bottom, x " << x;
    }
    for (int y = 1; y <= 178; ++y) {
        ASSERT_EQ(at(1, y), ring) << "ring left, y " << y;
        ASSERT_EQ(at(338, y), ring) << "ring right, y " << y;
    }
    // Rows 2 to 26 at x 200 form the title band; the rows from 27 down to 177 are the white body
    // across the inner width.
    for (int y = 2; y <= 26; ++y)
        ASSERT_GT(qBlue(at(200, y)), qRed(at(200, y)) + 60) << "title band, y " << y;
    for (int y = 27; y <= 177; ++y)
        for (int x = 2; x <= 337; ++x)
            ASSERT_EQ(at(x, y), qRgb(255, 255, 255)) << x << ", " << y;
}

// The rounded region keeps exactly the pixels inside the magenta frame, and the white product
// name and version stand on the title band.
TEST(AboutBackground, MagentaOnlyInTheOuterFrameAndATitleBandUnderTheName) {
    const QImage image = AboutBackground();
    const auto at = [&image](int x, int y) { return image.pixel(x, y) | 0xFF000000; };
    const QRgb magenta = qRgb(255, 0, 255);
    for (int y = 0; y < 283; ++y)
        for (int x = 0; x < 418; ++x) {
            // A pixel must be magenta exactly when it lies on the outermost one-pixel frame. Any
            // magenta further in, such as at rounded corners, fails, and so does a non-magenta
            // frame pixel.
            const bool frame = x == 0 || y == 0 || x == 417 || y == 282;
            ASSERT_EQ(at(x, y) == magenta, frame) << x << ", " << y;
        }
    for (int x = 1; x <= 416; ++x)
        ASSERT_EQ(at(x, 1), qRgb(74, 121, 161)) << "ring top, x " << x;
    // At the centre column, x 209, rows 2 to 103 must all read as band.
    for (int y = 2; y <= 103; ++y)
        ASSERT_GT(qBlue(at(209, y)), qRed(at(209, y)) + 60) << "title band, y " << y;
}

// The knob is drawn transparent by its bottom-left pixel, which must be the white around it.
TEST(PositionKnob, OpaqueKnobOnWhite) {
    const QImage knob = PositionKnob();
    EXPECT_EQ(knob.pixel(0, 15) | 0xFF000000, qRgb(255, 255, 255));
    // The centre pixel, at 8,8, must differ from white, so the knob itself is not made
    // transparent.
    EXPECT_NE(knob.pixel(8, 8) | 0xFF000000, qRgb(255, 255, 255));
}

TEST(SkinGlyphs, SmallPicturesAreTransparentAroundTheirShape) {
    for (const QImage& image : {PlayGlyph(), StopGlyph(), FileLoadedIcon(), NoFileIcon()}) {
        // Each glyph must carry an alpha channel; after that, two opposite corners must be fully
        // transparent and the centre pixel fully opaque.
        ASSERT_TRUE(image.hasAlphaChannel());
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
        EXPECT_EQ(qAlpha(image.pixel(15, 15)), 0);
        EXPECT_EQ(qAlpha(image.pixel(8, 8)), 255);
    }
}

} // namespace
