#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

// The halo image of a drop shadow, computed without any window: the form's shape drawn white
// on black, blurred, cut out and turned into the halo colour premultiplied by its alpha.
namespace snipora {

// [c][a] = c * a / 255, remainder dropped.
using TAlphaMulTable = std::array<std::array<std::uint8_t, 256>, 256>;
extern const TAlphaMulTable AlphaMulTable;

// How far the halo reaches beyond the form on every side.
constexpr int ShadowMargin = 16;

// A colour as the forms store it: red in the low byte, then green, then blue.
using TColor = std::uint32_t;
constexpr TColor RgbColor(int red, int green, int blue) {
    return TColor(red) | TColor(green) << 8 | TColor(blue) << 16;
}

// Left and top inside, right and bottom outside.
struct TRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool operator==(const TRect&) const = default;
};

// 32 bits a pixel, bytes blue, green, red, alpha; row 0 is the top row.
struct TBgraImage {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Bytes;

    void Resize(int width, int height);
    std::uint8_t* Pixel(int x, int y) { return &Bytes[(std::size_t(y) * Width + x) * 4]; }
    const std::uint8_t* Pixel(int x, int y) const {
        return &Bytes[(std::size_t(y) * Width + x) * 4];
    }
};

// One byte a pixel of the form's client area, non-zero where the form shows its key colour.
struct TKeyMask {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> IsKey;
};

// What the image is built from, all in the form's own coordinates (its window's top-left is
// (0, 0)).
struct TShadowSource {
    int Width = 0; // the form's outer size
    int Height = 0;
    // The rectangles of the form's window region; empty when the form has no region of its
    // own, or one that is a single rectangle.
    std::vector<TRect> Region;
    // Border thickness of a form with a frame, 0 for a borderless one.
    int BorderWidth = 0;
    int BorderHeight = 0;
    bool UsesKeyColor = false;
    TColor KeyColor = 0;
    // Where the client area's top-left lies, and how to get its key-colour mask, asked only
    // when the image is built; only with a key colour.
    int ClientLeft = 0;
    int ClientTop = 0;
    std::function<TKeyMask()> KeyMask;
};

void BlurPass(TBgraImage& image, int radius);
void BlurImage(TBgraImage& image);
// Turns the image into `color` premultiplied by each pixel's alpha; with alphaFromBlue, the
// blue byte becomes the alpha first.
void PushImage(TBgraImage& image, TColor color, bool alphaFromBlue);
// Draws the mask at (left, top): with copy, key pixels black and all others white; without,
// blackens the pixels under non-key mask pixels and leaves the rest. Clipped to `clip` when
// it is not empty.
void PaintKeyMask(TBgraImage& image, const TKeyMask& mask, int left, int top, bool copy,
                  const std::vector<TRect>& clip);

// The image and the state that decides when it is built again.
class TShadowPicture {
public:
    const TBgraImage& Image() const { return image; }
    TColor Color() const { return color; }
    bool Dirty() const { return dirty; }
    void MarkDirty() { dirty = true; }

    // Builds the image anew when the form's size or key colour changed or it was marked dirty.
    // Returns whether it did.
    bool RebuildImage(const TShadowSource& form);
    // Recolours the existing image; returns false when the colour is the current one.
    bool SetColor(TColor newColor);

private:
    TBgraImage image;
    TColor color = 0;
    TColor keyColor = 0;
    bool dirty = true;
};

} // namespace snipora
