/*
 * Checks the pure pixel-to-time conversions of the position-bar markers without a window.
 * MarkerTime turns a marker's CurrentLeft into milliseconds, and MarkerLeft turns milliseconds
 * back into a pixel. Both scale over the span from ZeroLeft to FullLeft and round half to even.
 */
#include "ui/MarkerMath.h"

#include <gtest/gtest.h>

namespace {

// The marker geometry of the window's position bar (Left 128, Width 449).
TMarkerDrag StartMarker(int left) {
    TMarkerDrag marker;
    marker.ZeroLeft = 129;
    marker.FullLeft = 553;
    marker.CurrentLeft = left;
    return marker;
}

// The end marker's span is 560 - 135 = 425 pixels, one more than the start marker's 424.
TMarkerDrag EndMarker(int left) {
    TMarkerDrag marker;
    marker.ZeroLeft = 135;
    marker.FullLeft = 560;
    marker.CurrentLeft = left;
    return marker;
}

// With a maximum of 212 over 424 pixels, each pixel is half a millisecond: 130 gives 0.5, which
// rounds to the even 0; 132 gives 1.5, which rounds to 2; and 134 gives 2.5, which also rounds to
// 2. End pixel 556 gives 421 * 100000 / 425 = 99058.8, which rounds to 99059.
TEST(MarkerMath, TurnsPixelsIntoTimeWithTiesToEven) {
    const struct {
        TMarkerDrag marker;
        std::int64_t maximum;
        std::int64_t ms;
    } cases[] = {{StartMarker(130), 212, 0},
                 {StartMarker(132), 212, 2},
                 {StartMarker(134), 212, 2},
                 {StartMarker(129), 60000, 0},
                 {StartMarker(553), 60000, 60000},
                 {EndMarker(560), 60000, 60000},
                 {EndMarker(135), 60000, 0},
                 {EndMarker(556), 100000, 99059},
                 {StartMarker(553), 2147483647, 2147483647}};
    for (const auto& c : cases)
        EXPECT_EQ(MarkerTime(c.maximum, c.marker), c.ms)
            << "left " << c.marker.CurrentLeft << " maximum " << c.maximum;
}

TEST(MarkerMath, TurnsTimeIntoPixels) {
    const struct {
        TMarkerDrag marker;
        std::int64_t ms;
        std::int64_t duration;
        int left;
    } cases[] = {{EndMarker(0), 99000, 100000, 556},
                 {StartMarker(0), 0, 100000, 129},
                 {StartMarker(0), 100000, 100000, 553},
                 {EndMarker(0), 100000, 100000, 560},
                 {StartMarker(0), 3599999999, 3599999999, 553},
                 // 424 * 1 / 848 = 0.5 goes to the even 0, 424 * 3 / 848 = 1.5 to 2.
                 {StartMarker(0), 1, 848, 129},
                 {StartMarker(0), 3, 848, 131}};
    for (const auto& c : cases)
        EXPECT_EQ(MarkerLeft(c.ms, c.duration, c.marker), c.left) << c.ms << " of " << c.duration;
}

// A zero duration gives no pixel at all, while a zero maximum maps any pixel to 0 ms.
TEST(MarkerMath, HasNoPixelForAFileWithoutPlayingTime) {
    EXPECT_EQ(MarkerLeft(0, 0, StartMarker(129)), std::nullopt);
    EXPECT_EQ(MarkerLeft(0, 0, EndMarker(560)), std::nullopt);
    EXPECT_EQ(MarkerTime(0, EndMarker(560)), 0);
}

} // namespace
