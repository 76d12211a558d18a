/*
 * Tests the halo picture behind the form shadow. TShadowPicture builds a premultiplied BGRA image
 * 16 pixels larger than the form on every side. It builds it from a TShadowSource holding the
 * form's size, its region as rows of rectangles, its border size and an optional key colour with
 * its mask. AlphaMulTable premultiplies a colour byte by an alpha. BlurPass blurs the colour bytes
 * in place from four clamped samples and is checked against a plain per-pixel version. The picture
 * is rebuilt only for a new size, a new key colour or after MarkDirty, and SetColor recolours the
 * existing alphas.
 */
#include "shadow/ShadowImage.h"

#include <gtest/gtest.h>

namespace {

using namespace snipora;

// RgbColor takes red, green and blue; the image stores them as bytes 2, 1 and 0.
constexpr TColor Halo = RgbColor(74, 121, 161);

int Alpha(const TBgraImage& image, int x, int y) {
    return image.Pixel(x, y)[3];
}

TShadowPicture Built(const TShadowSource& form) {
    TShadowPicture picture;
    picture.SetColor(Halo);
    picture.RebuildImage(form);
    return picture;
}

// With its region left empty, the whole rectangle counts as the form.
TShadowSource Rectangle(int width, int height) {
    TShadowSource form;
    form.Width = width;
    form.Height = height;
    return form;
}

// A 40 x 30 form whose region leaves out its left column and top row, as the forms' rounded
// outline does, with corners cut three pixels deep.
TShadowSource Rounded() {
    TShadowSource form = Rectangle(40, 30);
    const int insets[] = {3, 2, 1};
    // Only rows 1 to 28 are included, each spanning x = 1 + inset to 39 - inset. fromEdge is the
    // distance to the nearer of rows 1 and 28, so row 1 gets {4, 1, 36, 2} and row 2 gets {3, 2,
    // 37, 3}. Row 4 and those below get the full width, {1, 4, 39, 5}.
    for (int row = 1; row <= 28; ++row) {
        const int fromEdge = std::min(row - 1, 28 - row);
        const int inset = fromEdge < 3 ? insets[fromEdge] : 0;
        form.Region.push_back({1 + inset, row, 39 - inset, row + 1});
    }
    return form;
}

TEST(AlphaMulTable, HoldsTheProductDividedBy255WithoutRounding) {
    struct Case {
        int c, a, expected;
    };
    // Each entry is c x a / 255 with the fraction dropped: 128 x 128 = 16384 gives 64.25, so 64,
    // and 1 x 254 gives 0.996, so 0.
    const Case cases[] = {{0, 255, 0},    {255, 255, 255}, {255, 0, 0},   {255, 1, 1},
                          {1, 254, 0},    {128, 128, 64},  {74, 128, 37}, {161, 254, 160},
                          {121, 200, 94}, {254, 254, 253}, {100, 51, 20}};
    for (const Case& c : cases)
        EXPECT_EQ(AlphaMulTable[c.c][c.a], c.expected) << c.c << " x " << c.a;
}

TEST(BlurPass, SamplesClampToTheNearestEdgeAndRowsAboveAreAlreadyBlurred) {
    struct Case {
        const char* name;
        int width, height, radius;
        std::vector<int> before, after;
    };
    // With one row or column, opposite samples clamp to the same line, so each value is the mean
    // of two samples as they stand when it is written. For the right end at radius 1, x = 2 takes
    // (0 + 200) / 2 = 100, and x = 3 takes the new 100 with 200, giving 150.
    const Case cases[] = {
        {"bright right end of a row", 4, 1, 1, {0, 0, 0, 200}, {0, 0, 100, 150}},
        {"bright left end of a row", 4, 1, 1, {200, 0, 0, 0}, {100, 50, 25, 12}},
        {"bright top of a column", 1, 4, 1, {200, 0, 0, 0}, {100, 50, 25, 12}},
        {"bright bottom of a column", 1, 4, 1, {0, 0, 0, 200}, {0, 0, 100, 150}},
        {"radius beyond both ends", 4, 1, 3, {0, 0, 0, 200}, {100, 150, 150, 150}},
    };
    for (const Case& c : cases) {
        TBgraImage image;
        image.Resize(c.width, c.height);
        for (std::size_t i = 0; i < c.before.size(); ++i) {
            std::uint8_t* pixel = &image.Bytes[i * 4];
            pixel[0] = pixel[1] = pixel[2] = std::uint8_t(c.before[i]);
            // Alpha is set to 7 to show that the pass leaves it alone.
            pixel[3] = 7;
        }
        BlurPass(image, c.radius);
        for (std::size_t i = 0; i < c.after.size(); ++i) {
            const std::uint8_t* pixel = &image.Bytes[i * 4];
            EXPECT_EQ(pixel[0], c.after[i]) << c.name << ", pixel " << i;
            EXPECT_EQ(pixel[1], c.after[i]) << c.name << ", pixel " << i;
            EXPECT_EQ(pixel[2], c.after[i]) << c.name << ", pixel " << i;
            EXPECT_EQ(pixel[3], 7) << c.name << ": alpha is left alone";
        }
    }
}

// The pass as plainly written: every sample clamped, every byte written as soon as it is known.
void PlainBlurPass(TBgraImage& image, int r) {
    // Each pixel's bytes are written before the next pixel is read, so later pixels see blurred
    // samples above and to the left and unblurred ones below and to the right.
    for (int y = 0; y < image.Height; ++y)
        for (int x = 0; x < image.Width; ++x)
            for (int c = 2; c >= 0; --c) {
                const int ya = std::clamp(y - r, 0, image.Height - 1);
                const int yb = std::clamp(y + r, 0, image.Height - 1);
                const int xa = std::clamp(x - r, 0, image.Width - 1);
                const int xb = std::clamp(x + r, 0, image.Width - 1);
                image.Pixel(x, y)[c] =
                    std::uint8_t((image.Pixel(xa, ya)[c] + image.Pixel(xb, ya)[c] +
                                  image.Pixel(xa, yb)[c] + image.Pixel(xb, yb)[c]) >>
                                 2);
            }
}

TEST(BlurPass, MatchesThePlainDefinitionOnAnyPicture) {
    std::uint32_t seed = 12345;
    // A fixed-seed linear congruential generator supplies the bytes, so every run blurs the same
    // picture.
    const auto next = [&seed] { return seed = seed * 1664525 + 1013904223; };
    for (const auto& [width, height] : {std::pair{37, 23}, std::pair{5, 9}, std::pair{2, 3}})
        for (int radius : {1, 2, 3}) {
            TBgraImage image;
            image.Resize(width, height);
            for (std::uint8_t& byte : image.Bytes)
                byte = std::uint8_t(next() >> 24);
            // The copy is taken before either pass runs.
            TBgraImage plain = image;
            BlurPass(image, radius);
            PlainBlurPass(plain, radius);
            EXPECT_EQ(image.Bytes, plain.Bytes)
                << width << " x " << height << ", radius " << radius;
        }
}

class RectangularForm : public testing::Test {
protected:
    TShadowPicture picture = Built(Rectangle(400, 300));
    // picture is declared first, so the reference binds to an image already built.
    const TBgraImage& image = picture.Image();
};

TEST_F(RectangularForm, ImageIs16PixelsLargerOnEverySide) {
    EXPECT_EQ(image.Width, 432);
    EXPECT_EQ(image.Height, 332);
}

TEST_F(RectangularForm, FormsOwnAreaIsFullyTransparent) {
    // The form covers image pixels 16 to 415 across and 16 to 315 down.
    for (int y = 16; y < 316; ++y)
        for (int x = 16; x < 416; ++x)
            ASSERT_EQ(Alpha(image, x, y), 0) << x << ", " << y;
}

TEST_F(RectangularForm, HaloIsShortAboveAndLongBelowAndBeside) {
    // The halo reaches 6 pixels above the top edge but not 7, while 10 pixels below and to each
    // side still hold some.
    EXPECT_EQ(Alpha(image, 216, 16 - 10), 0) << "10 above the top edge";
    EXPECT_EQ(Alpha(image, 216, 16 - 7), 0) << "7 above the top edge";
    EXPECT_GT(Alpha(image, 216, 16 - 6), 0) << "6 above the top edge";
    EXPECT_GT(Alpha(image, 216, 315 + 10), 0) << "10 below the bottom edge";
    EXPECT_GT(Alpha(image, 16 - 10, 166), 0) << "10 left of the left edge";
    EXPECT_GT(Alpha(image, 415 + 10, 166), 0) << "10 right of the right edge";
}

// Only the image's first and last rows differ: there a clamped sample lies in the row being
// written, left of the pixel already blurred, right of it not yet.
TEST_F(RectangularForm, LeftAndRightAreMirrorImages) {
    for (int y = 1; y < image.Height - 1; ++y)
        for (int x = 0; x < image.Width / 2; ++x)
            ASSERT_EQ(Alpha(image, x, y), Alpha(image, image.Width - 1 - x, y)) << x << ", " << y;
}

TEST_F(RectangularForm, EveryPixelIsTheHaloColourPremultipliedByItsAlpha) {
    int halo = 0;
    for (int y = 0; y < image.Height; ++y)
        for (int x = 0; x < image.Width; ++x) {
            const std::uint8_t* pixel = image.Pixel(x, y);
            const int alpha = pixel[3];
            halo += alpha > 0;
            // Blue, green and red of the halo colour, each run through the table with the pixel's
            // own alpha.
            ASSERT_EQ(pixel[0], AlphaMulTable[161][alpha]) << x << ", " << y;
            ASSERT_EQ(pixel[1], AlphaMulTable[121][alpha]) << x << ", " << y;
            ASSERT_EQ(pixel[2], AlphaMulTable[74][alpha]) << x << ", " << y;
        }
    // There are more haloed pixels than the 2 x (432 + 332) = 1528 of the image's perimeter.
    EXPECT_GT(halo, 2 * (432 + 332));
}

TEST(ShapedForm, HaloFollowsTheRegionIntoItsCutCorners) {
    const TShadowPicture rounded = Built(Rounded());
    const TShadowPicture square = Built(Rectangle(40, 30));
    // Form pixel (x, y) is image pixel (x + 16, y + 16).
    EXPECT_GT(Alpha(rounded.Image(), 16 + 1, 16 + 1), 0) << "cut corner";
    // The square form covers (1, 1), so no halo lies there.
    EXPECT_EQ(Alpha(square.Image(), 16 + 1, 16 + 1), 0) << "same place of a rectangular form";
    EXPECT_GT(Alpha(rounded.Image(), 16 + 0, 16 + 15), 0) << "left column outside the region";
    // No pixel inside the region gets any halo.
    for (const TRect& row : Rounded().Region)
        for (int x = row.Left; x < row.Right; ++x)
            ASSERT_EQ(Alpha(rounded.Image(), x + 16, row.Top + 16), 0) << x << ", " << row.Top;
}

TEST(ShapedForm, FrameWidensTheCutOutByAThirdOfTheBorder) {
    TShadowSource framed = Rectangle(100, 80);
    framed.BorderWidth = 6;
    framed.BorderHeight = 6;
    const TShadowPicture withFrame = Built(framed);
    const TShadowPicture borderless = Built(Rectangle(100, 80));
    // A 6-pixel border moves the cut-out's edge 2 pixels out: 2 left of the form stays clear and 3
    // left is haloed. Without a border, 2 left is haloed.
    EXPECT_EQ(Alpha(withFrame.Image(), 16 - 2, 56), 0);
    EXPECT_GT(Alpha(withFrame.Image(), 16 - 3, 56), 0);
    EXPECT_GT(Alpha(borderless.Image(), 16 - 2, 56), 0);
}

TEST(ShapedForm, KeyColourPixelsLetTheHaloThrough) {
    TShadowSource form = Rectangle(60, 40);
    form.UsesKeyColor = true;
    form.KeyColor = RgbColor(255, 0, 255);
    int masks = 0;
    form.KeyMask = [&masks] {
        ++masks;
        // The mask marks x 20 to 39 and y 15 to 24 as key colour, a 20 x 10 hole.
        TKeyMask mask{60, 40, std::vector<std::uint8_t>(60 * 40, 0)};
        for (int y = 15; y < 25; ++y)
            for (int x = 20; x < 40; ++x)
                mask.IsKey[y * 60 + x] = 1;
        return mask;
    };
    TShadowPicture picture = Built(form);
    const TBgraImage& image = picture.Image();
    EXPECT_GT(Alpha(image, 16 + 20, 16 + 15), 0) << "key-colour pixel at the hole's edge";
    EXPECT_EQ(Alpha(image, 16 + 19, 16 + 15), 0) << "opaque pixel beside it";
    EXPECT_EQ(Alpha(image, 16 + 5, 16 + 5), 0) << "opaque pixel";
    EXPECT_GT(Alpha(image, 16 - 5, 16 + 20), 0) << "beside the form";

    // The same source builds nothing again and leaves the mask uncalled.
    EXPECT_FALSE(picture.RebuildImage(form));
    form.KeyColor = RgbColor(0, 255, 0);
    EXPECT_TRUE(picture.RebuildImage(form)) << "a new key colour";
    EXPECT_EQ(masks, 2) << "the form is painted only to build the image";
}

TEST(ShadowPicture, BuildsAgainOnlyWhenTheSizeChanges) {
    TShadowPicture picture = Built(Rectangle(400, 300));
    EXPECT_FALSE(picture.Dirty());
    // The same size returns false and rebuilds nothing; a new size rebuilds at 332 x 232.
    EXPECT_FALSE(picture.RebuildImage(Rectangle(400, 300)));
    EXPECT_TRUE(picture.RebuildImage(Rectangle(300, 200)));
    EXPECT_EQ(picture.Image().Width, 332);
    EXPECT_EQ(picture.Image().Height, 232);
    // MarkDirty forces a rebuild at an unchanged size.
    picture.MarkDirty();
    EXPECT_TRUE(picture.RebuildImage(Rectangle(300, 200)));
}

TEST(ShadowPicture, SetColorRecoloursOnlyForANewColour) {
    TShadowPicture picture = Built(Rectangle(100, 80));
    const std::vector<std::uint8_t> before = picture.Image().Bytes;
    // The colour already set returns false and leaves every byte as it was.
    EXPECT_FALSE(picture.SetColor(Halo));
    EXPECT_EQ(picture.Image().Bytes, before);

    EXPECT_TRUE(picture.SetColor(RgbColor(255, 0, 0)));
    // This pixel lies 3 below the form's bottom edge, half way across. In the old bytes, whose
    // rows are 132 pixels wide, its alpha sits at ((16 + 80 + 3) x 132 + 16 + 50) x 4 + 3.
    const std::uint8_t* pixel = picture.Image().Pixel(16 + 50, 16 + 80 + 3);
    const int alpha = before[((16 + 80 + 3) * 132 + 16 + 50) * 4 + 3];
    ASSERT_GT(alpha, 0);
    EXPECT_EQ(pixel[3], alpha);
    // Red is the new colour premultiplied by the old alpha; green and blue are zero.
    EXPECT_EQ(pixel[2], AlphaMulTable[255][alpha]);
    EXPECT_EQ(pixel[1], 0);
    EXPECT_EQ(pixel[0], 0);
}

TEST(ShadowPicture, ColourBeforeAnyImageChangesNothing) {
    TShadowPicture picture;
    // A colour set before any image still counts as new but builds nothing.
    EXPECT_TRUE(picture.SetColor(Halo));
    EXPECT_EQ(picture.Image().Width, 0);
    EXPECT_TRUE(picture.Image().Bytes.empty());
}

} // namespace
