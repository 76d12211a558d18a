/*
 * Checks TMediaPlayer's length against two independent counts: the clip writer's length for a
 * whole-file clip and the mpg123 library's own scan. It also checks that with no usable SDL audio
 * driver the player still opens and measures a file. In that case Play must throw an
 * EMCIDeviceError carrying SDL's reason.
 */
#include "player/MediaPlayer.h"
#include "engine/OrvoMp3.h"
#include "support/Polling.h"
#include "support/RealFiles.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <mpg123.h>

#include <cstdlib>
#include <limits>

namespace {

// Length is then read in milliseconds.
void OpenFile(TMediaPlayer& player, const std::string& path) {
    player.SetFileName(path);
    player.Open();
    player.SetTimeFormat(tfMilliseconds);
}

// The length the library's own reader finds, without gapless trimming: an independent count,
// which may differ by the odd frame in how it treats a damaged or information frame.
double LibraryLengthMs(const std::string& path) {
    mpg123_handle* handle = mpg123_new(nullptr, nullptr);
    // Gapless trimming is removed so the padding samples stay in the count.
    mpg123_param(handle, MPG123_REMOVE_FLAGS, MPG123_GAPLESS, 0.0);
    mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    mpg123_open(handle, path.c_str());
    // A full scan makes mpg123_length exact rather than estimated.
    mpg123_scan(handle);
    long rate = 0;
    int channels = 0, encoding = 0;
    mpg123_getformat(handle, &rate, &channels, &encoding);
    const double ms =
        static_cast<double>(mpg123_length(handle)) * 1000.0 / static_cast<double>(rate);
    mpg123_delete(handle);
    return ms;
}

// How long the clip writer makes a clip of the whole file.
std::int64_t WholeClipMs(const std::string& path) {
    TOrvoMP3 engine(std::make_unique<TMediaPlayer>());
    engine.LoadFile(path);
    const TempFile clip(Bytes{});
    std::int64_t bytes = 0, clipMs = 0;
    // An end at the int32 maximum takes the clip to the end of the file.
    engine.SaveClip(0, std::numeric_limits<std::int32_t>::max(), clip.path, TId3v1Tag{}, bytes,
                    clipMs);
    return clipMs;
}

} // namespace

TEST(MediaPlayer, LengthIsTheSumOfTheFrameDurationsAsTheClipWriterCountsThem) {
    const Bytes frame48k = SilentFrame(Mpeg1At48k); // 24 ms
    // 1000 frames of 24 ms give 24000; the three trailing bytes make no frame and add no time.
    const TempFile synthetic(Repeat(frame48k, 1000) + Bytes(3, 0x55));
    TMediaPlayer player;
    OpenFile(player, synthetic.path);
    EXPECT_EQ(player.Length(), 24000);

    for (const char* name : RealFiles) {
        OpenFile(player, Fixture(name));
        EXPECT_EQ(player.Length(), WholeClipMs(Fixture(name))) << name;
        // 27 ms allows about one frame: 1152 samples at 44.1 kHz are 26.1 ms.
        EXPECT_NEAR(player.Length(), LibraryLengthMs(Fixture(name)), 27.0) << name;
    }
}

TEST(MediaPlayer, NoAudioOutputStillAnalysesButRefusesToPlayWithSdlsReason) {
    // SDL_AUDIODRIVER chooses SDL's audio driver; one that does not exist makes opening the output
    // fail.
    ASSERT_EQ(setenv("SDL_AUDIODRIVER", "no-such-driver", 1), 0);
    TMediaPlayer player;
    OpenFile(player, EightSeconds);
    EXPECT_GT(player.Length(), 8000);
    try {
        player.Play();
        ADD_FAILURE() << "played without an audio output";
    } catch (const EMCIDeviceError& error) {
        EXPECT_NE(std::string(error.what()).find("no-such-driver"), std::string::npos)
            << error.what();
    }
    EXPECT_NE(player.Mode(), mpPlaying);
    // The dummy driver is put back for the tests run after this one.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}
