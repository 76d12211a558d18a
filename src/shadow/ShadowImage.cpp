/*
 * Builds the shadow bitmap in plain memory. TShadowPicture::RebuildImage clears the image to black
 * and draws the form's shape in white, offset by the margin. It blurs the image three times, then
 * blackens the form's own area again (with a key colour, only its non-key pixels), so the blurred
 * rim outside is what remains. PushImage then uses the blue byte as alpha and writes the halo
 * colour premultiplied through AlphaMulTable. SetColor reruns only that colouring on the stored
 * alpha. The dirty flag, the image size and the last key colour decide whether a rebuild does any
 * work.
 */
#include "shadow/ShadowImage.h"

#include <algorithm>

namespace snipora {

namespace {

constexpr TAlphaMulTable MakeAlphaMulTable() {
    TAlphaMulTable table{};
    for (int c = 0; c < 256; ++c)
        for (int a = 0; a < 256; ++a)
            table[c][a] = std::uint8_t(c * a / 255);
    return table;
}

constexpr std::uint8_t Black = 0;
constexpr std::uint8_t White = 255;

// Sets the colour bytes; drawing leaves alpha 0 until the image is pushed.
void Paint(std::uint8_t* pixel, std::uint8_t value) {
    pixel[0] = pixel[1] = pixel[2] = value;
    pixel[3] = 0;
}

TRect Intersected(const TRect& a, const TRect& b) {
    // The result may be empty or inverted (Right <= Left), in which case FillRect's loops do
    // nothing.
    return {std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
            std::min(a.Bottom, b.Bottom)};
}

void FillRect(TBgraImage& image, const TRect& rect, std::uint8_t value) {
    // Clipping to the image keeps Pixel from indexing outside Bytes.
    const TRect inside = Intersected(rect, {0, 0, image.Width, image.Height});
    for (int y = inside.Top; y < inside.Bottom; ++y)
        for (int x = inside.Left; x < inside.Right; ++x)
            Paint(image.Pixel(x, y), value);
}

// Fills `rect`, only inside the clipping rectangles when there are any.
void FillClipped(TBgraImage& image, const TRect& rect, const std::vector<TRect>& clip,
                 std::uint8_t value) {
    if (clip.empty()) {
        FillRect(image, rect, value);
        return;
    }
    for (const TRect& part : clip)
        FillRect(image, Intersected(rect, part), value);
}

bool InClip(const std::vector<TRect>& clip, int x, int y) {
    if (clip.empty())
        return true;
    return std::any_of(clip.begin(), clip.end(), [x, y](const TRect& r) {
        return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
    });
}

TRect BoundingBox(const std::vector<TRect>& rects) {
    // Needs a non-empty vector; RebuildImage calls it only when the region has rectangles.
    TRect box = rects.front();
    for (const TRect& r : rects)
        box = {std::min(box.Left, r.Left), std::min(box.Top, r.Top), std::max(box.Right, r.Right),
               std::max(box.Bottom, r.Bottom)};
    return box;
}

TRect Moved(TRect r, int dx, int dy) {
    return {r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy};
}

} // namespace

const TAlphaMulTable AlphaMulTable = MakeAlphaMulTable();

void TBgraImage::Resize(int width, int height) {
    Width = width;
    Height = height;
    Bytes.assign(std::size_t(width) * height * 4, 0);
}

// Each colour byte becomes the mean of four samples at (x±radius, y±radius), clamped to the image,
// and alpha is untouched. For example, radius 1 at (5,5) averages (4,4), (6,4), (4,6) and (6,6).
void BlurPass(TBgraImage& image, int radius) {
    const int w = image.Width, h = image.Height;
    for (int y = 0; y < h; ++y) {
        // In place: rows above already carry this pass's values, rows below the old ones.
        const std::uint8_t* above = image.Pixel(0, std::clamp(y - radius, 0, h - 1));
        const std::uint8_t* below = image.Pixel(0, std::clamp(y + radius, 0, h - 1));
        std::uint8_t* row = image.Pixel(0, y);
        const auto blur = [&](int x, int left, int right) {
            for (int c = 2; c >= 0; --c)
                row[x * 4 + c] = std::uint8_t(
                    (above[left + c] + above[right + c] + below[left + c] + below[right + c]) >> 2);
        };
        // Only columns within the radius of an edge need clamping.
        const int inner = std::max(radius, w - radius);
        for (int x = 0; x < std::min(radius, w); ++x)
            blur(x, 0, std::min(x + radius, w - 1) * 4);
        for (int x = radius; x < w - radius; ++x)
            blur(x, (x - radius) * 4, (x + radius) * 4);
        for (int x = inner; x < w; ++x)
            blur(x, std::max(x - radius, 0) * 4, (w - 1) * 4);
    }
}

void BlurImage(TBgraImage& image) {
    // Each pass reads the result of the one before it.
    for (int radius : {1, 2, 3})
        BlurPass(image, radius);
}

void PushImage(TBgraImage& image, TColor color, bool alphaFromBlue) {
    // Red is TColor's low byte and blue its third. Each table row maps an alpha to that channel
    // scaled by alpha/255.
    const auto& red = AlphaMulTable[color & 0xFF];
    const auto& green = AlphaMulTable[(color >> 8) & 0xFF];
    const auto& blue = AlphaMulTable[(color >> 16) & 0xFF];
    for (std::size_t i = 0; i < image.Bytes.size(); i += 4) {
        std::uint8_t* pixel = &image.Bytes[i];
        if (alphaFromBlue)
            pixel[3] = pixel[0];
        const std::uint8_t alpha = pixel[3];
        pixel[0] = blue[alpha];
        pixel[1] = green[alpha];
        pixel[2] = red[alpha];
    }
}

void PaintKeyMask(TBgraImage& image, const TKeyMask& mask, int left, int top, bool copy,
                  const std::vector<TRect>& clip) {
    for (int my = 0; my < mask.Height; ++my) {
        const int y = top + my;
        if (y < 0 || y >= image.Height)
            continue;
        for (int mx = 0; mx < mask.Width; ++mx) {
            const int x = left + mx;
            if (x < 0 || x >= image.Width || !InClip(clip, x, y))
                continue;
            // Mask rows are mask.Width bytes apart, independent of the image's width.
            const bool key = mask.IsKey[std::size_t(my) * mask.Width + mx] != 0;
            // The copy pass marks key pixels as holes before the blur. The later pass cuts the
            // form's solid pixels back out, so key pixels keep the blurred halo.
            if (copy)
                Paint(image.Pixel(x, y), key ? Black : White);
            else if (!key)
                Paint(image.Pixel(x, y), Black);
        }
    }
}

bool TShadowPicture::RebuildImage(const TShadowSource& form) {
    const int width = form.Width + 2 * ShadowMargin;
    const int height = form.Height + 2 * ShadowMargin;
    // Resize zeroes the whole image, so a size change always forces a rebuild.
    if (image.Width != width || image.Height != height) {
        dirty = true;
        image.Resize(width, height);
    } else if (form.UsesKeyColor && form.KeyColor != keyColor) {
        dirty = true;
    }
    if (!dirty)
        return false;
    // Cleared before building so that a later MarkDirty still counts.
    dirty = false;

    FillRect(image, {0, 0, width, height}, Black);
    std::vector<TRect> clip;
    TRect shape;
    if (!form.Region.empty()) {
        for (const TRect& part : form.Region)
            clip.push_back(Moved(part, ShadowMargin, ShadowMargin));
        shape = BoundingBox(clip);
    } else {
        shape = {0, 0, form.Width, form.Height};
        // A framed form's shape grows by a third of its border on each side; for example, a
        // 6-pixel border adds 2 pixels. A borderless form adds 0.
        const int dx = form.BorderWidth / 3, dy = form.BorderHeight / 3;
        shape = {shape.Left - dx, shape.Top - dy, shape.Right + dx, shape.Bottom + dy};
        shape = Moved(shape, ShadowMargin, ShadowMargin);
    }
    // With no region, clip is empty and the shape is filled unclipped.
    FillClipped(image, shape, clip, White);
    const int maskLeft = form.ClientLeft + ShadowMargin;
    const int maskTop = form.ClientTop + ShadowMargin;
    TKeyMask keyMask;
    if (form.UsesKeyColor) {
        keyColor = form.KeyColor;
        // The mask is fetched only here, when a rebuild actually happens.
        keyMask = form.KeyMask();
        PaintKeyMask(image, keyMask, maskLeft, maskTop, true, clip);
    }
    BlurImage(image);
    if (form.UsesKeyColor)
        PaintKeyMask(image, keyMask, maskLeft, maskTop, false, clip);
    else
        FillClipped(image, shape, clip, Black);
    PushImage(image, color, true);
    return true;
}

bool TShadowPicture::SetColor(TColor newColor) {
    if (newColor == color)
        return false;
    color = newColor;
    // Before any build the image has no bytes and this does nothing.
    PushImage(image, color, false);
    return true;
}

} // namespace snipora
