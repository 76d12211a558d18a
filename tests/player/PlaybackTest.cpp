/*
 * Runs TMediaPlayer against a FakeAudioSink driven by hand. Ask(frames) requests one buffer and
 * returns its samples, Advance moves the sink's clock, and Sound(n, frames) asks for n buffers and
 * lets each sound out. With these the tests pin down how Position is computed and when the player
 * stops and lets the output go. They check that the output gets exactly the samples Mp3Decoder
 * reads for the range, then silence. They also check how seeks, closes and restarts reopen the
 * sink, that an end position holds for one play only, and how out-of-range requests and a refusing
 * output are handled.
 */
#include "decode/Mp3Decoder.h"
#include "engine/OrvoMp3.h"
#include "player/MediaPlayer.h"
#include "support/FakeAudioSink.h"
#include "support/RealFiles.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>

using namespace snipora;
using namespace std::chrono_literals;

namespace {

// 1000 silent frames of 24 ms at 48 kHz: 48 sound frames to the millisecond.
constexpr int FramesPerMs = 48;
// Ten milliseconds at 48 kHz are 480 frames.
constexpr int TenMs = 10 * FramesPerMs;

// sink is declared before player, so it exists when player{sink} is built.
struct FakePlayer {
    explicit FakePlayer(const std::string& path) {
        player.SetFileName(path);
        player.Open();
        player.SetTimeFormat(tfMilliseconds);
    }
    // SetPosition comes before Play so the play starts there. SetEndPos is called only when an end
    // is given.
    void PlayFrom(std::int32_t fromMs, std::optional<std::int32_t> toMs = std::nullopt) {
        player.SetPosition(fromMs);
        if (toMs)
            player.SetEndPos(*toMs);
        player.Play();
    }

    std::shared_ptr<FakeAudioSink> sink = std::make_shared<FakeAudioSink>();
    TMediaPlayer player{sink};
};

const TempFile& SilentFile() {
    // A static local writes the silent 48 kHz file once and shares it with every test that asks.
    static const TempFile file(Repeat(SilentFrame(Mpeg1At48k), 1000));
    return file;
}

} // namespace

TEST(Playback, PositionIsWhatHasSoundedPlusTheRunningBufferUpToItsEnd) {
    FakePlayer fake(SilentFile().path);
    fake.PlayFrom(1000);
    EXPECT_EQ(fake.sink->sampleRate, 48000);
    EXPECT_TRUE(fake.sink->Sounding());
    EXPECT_EQ(fake.player.Mode(), mpPlaying);

    // Traced from 1000: 3.5 ms with no buffer leaves 1000, and a 10 ms buffer starts at 1000. 5.5
    // ms into it reads 1005, and 20 ms more is capped at the buffer's end, 1010. The next buffer
    // begins at 1010, and 2.5 ms reads 1012. Asking for the short one counts the previous buffer
    // as fully heard, 1020, and 1.5 ms more reads 1021. Fractions are dropped.
    const struct Step {
        const char* what;
        int askFrames; // a buffer the output asks for, 0 for none
        std::chrono::microseconds elapsed;
        std::int32_t position;
    } steps[] = {
        {"no buffer asked for yet: the start holds", 0, 3500us, 1000},
        {"the first buffer starts sounding when asked for", TenMs, 0us, 1000},
        {"half way through the buffer", 0, 5500us, 1005},
        {"the buffer has sounded but the next is late", 0, 20000us, 1010},
        {"the next buffer follows on", TenMs, 2500us, 1012},
        {"a short buffer", TenMs / 4, 1500us, 1021},
    };
    for (const Step& step : steps) {
        // Ask, when a step has one, comes before Advance, so the elapsed time falls in that
        // buffer.
        if (step.askFrames > 0)
            fake.sink->Ask(step.askFrames);
        fake.sink->Advance(step.elapsed);
        EXPECT_EQ(fake.player.Position(), step.position) << step.what;
        EXPECT_EQ(fake.player.Mode(), mpPlaying) << step.what;
    }
}

TEST(Playback, PlaysUntilTheLastSoundHasBeenHeardAndStopsAtTheEndPosition) {
    FakePlayer fake(SilentFile().path);
    fake.PlayFrom(1000, 1100); // 4800 frames: four buffers of 1000 and 800 more
    // Five buffers of 1000 frames: the fifth holds the last 800 frames of the range and 200 of
    // silence, so the player waits for it to be heard.
    fake.sink->Sound(5, 1000);
    EXPECT_EQ(fake.player.Mode(), mpPlaying) << "the last 800 frames are still sounding";
    EXPECT_EQ(fake.player.Position(), 1100);

    // Asking for the next buffer marks the fifth as heard. The new one is 1000 frames of two
    // samples each, all silent.
    const std::vector<std::int16_t> after = fake.sink->Ask(1000);
    EXPECT_EQ(fake.player.Mode(), mpStopped);
    EXPECT_EQ(fake.player.Position(), 1100);
    EXPECT_EQ(std::count(after.begin(), after.end(), 0), 2000) << "silence once the end is out";
}

TEST(Playback, TheSinkGetsExactlyTheDecodedRangeThenSilence) {
    // The decoder reads 1000 to 1500 ms, 22050 frames of two samples, as the samples the sink
    // should receive.
    auto index =
        std::make_shared<const FrameIndex>(*FrameIndex::Build(*OpenMediaSource(EightSeconds)));
    Mp3Decoder decoder(OpenMediaSource(EightSeconds), index);
    ASSERT_TRUE(decoder.Seek(1000));
    std::vector<std::int16_t> expected(44100 / 2 * 2);
    ASSERT_EQ(decoder.Read(expected.data(), 44100 / 2), 44100 / 2);

    FakePlayer fake(EightSeconds);
    fake.PlayFrom(1000, 1500);
    EXPECT_EQ(fake.sink->sampleRate, 44100);
    std::vector<std::int16_t> heard;
    // 50 buffers of 441 frames are exactly those 22050 frames.
    for (int i = 0; i < 50; ++i) {
        const std::vector<std::int16_t> buffer = fake.sink->Ask(441);
        heard.insert(heard.end(), buffer.begin(), buffer.end());
    }
    EXPECT_EQ(heard, expected);
    const std::vector<std::int16_t> after = fake.sink->Ask(441);
    // Two samples for each of the 441 frames, all zero.
    EXPECT_EQ(std::count(after.begin(), after.end(), 0), 882);
    EXPECT_EQ(fake.player.Mode(), mpStopped);
}

TEST(Playback, PlayingToTheEndLetsTheOutputGoAndTheNextPlayStartsAtTheExactSample) {
    FakePlayer fake(EightSeconds);
    const std::int32_t length = fake.player.Length();
    // Starting 100 ms before the end, ten buffers of 441 frames at 44100 Hz are 100 ms of sound.
    fake.PlayFrom(length - 100);
    fake.sink->Sound(10, 441);
    EXPECT_EQ(fake.player.Mode(), mpPlaying) << "the last sound is still to come";
    // releasedAtEnd counts the times the player let the output go on reaching the end.
    EXPECT_EQ(fake.sink->releasedAtEnd, 0);
    // The file's last millisecond holds under one buffer of sound; the buffer after it ends.
    int buffers = 0;
    for (; fake.sink->Sounding() && buffers < 5; ++buffers)
        fake.sink->Sound(1, 441);
    EXPECT_LE(buffers, 2);
    EXPECT_EQ(fake.sink->releasedAtEnd, 1);
    EXPECT_EQ(fake.player.Mode(), mpStopped);
    EXPECT_EQ(fake.player.Position(), length);
    fake.sink->Advance(30s);
    EXPECT_EQ(fake.player.Position(), length) << "a let-go output adds no time";

    auto index =
        std::make_shared<const FrameIndex>(*FrameIndex::Build(*OpenMediaSource(EightSeconds)));
    Mp3Decoder decoder(OpenMediaSource(EightSeconds), index);
    // This is the expected first buffer of a play from 2000 ms.
    ASSERT_TRUE(decoder.Seek(2000));
    std::vector<std::int16_t> expected(441 * 2);
    ASSERT_EQ(decoder.Read(expected.data(), 441), 441);
    fake.PlayFrom(2000);
    // The released output is opened again for the new play.
    EXPECT_EQ(fake.sink->opens, 2);
    EXPECT_EQ(fake.sink->Ask(441), expected);
    fake.player.Close();
    // Closing afterwards does not count as a release at the end.
    EXPECT_EQ(fake.sink->releasedAtEnd, 1);
}

TEST(Playback, ASeekOrCloseWhilePlayingClosesTheSinkAtTheInstantHeard) {
    FakePlayer fake(SilentFile().path);
    fake.PlayFrom(2000);
    // Three 10 ms buffers sound from 2000.
    fake.sink->Sound(3, TenMs);
    // A seek while playing closes the sink and stops, and the new position reads at once.
    fake.player.SetPosition(5000);
    EXPECT_FALSE(fake.sink->Sounding());
    EXPECT_EQ(fake.player.Mode(), mpStopped);
    EXPECT_EQ(fake.player.Position(), 5000);

    fake.player.Play();
    EXPECT_EQ(fake.sink->opens, 2);
    fake.sink->Sound(2, TenMs);
    // Play resumes at 5000, and two 10 ms buffers give 5020.
    EXPECT_EQ(fake.player.Position(), 5020);
    fake.player.Close();
    EXPECT_FALSE(fake.sink->Sounding());
    EXPECT_EQ(fake.player.Mode(), mpNotReady);
}

TEST(Playback, PlayRangeWhilePlayingRestartsAtTheNewStart) {
    auto sink = std::make_shared<FakeAudioSink>();
    TOrvoMP3 engine(std::make_unique<TMediaPlayer>(sink));
    engine.LoadFile(SilentFile().path);
    for (std::int64_t start : {1000, 6000, 2500, 0}) {
        ASSERT_TRUE(engine.PlayRange(start, engine.Info.Duration)) << start;
        EXPECT_EQ(engine.PlayPosition(), start);
        sink->Sound(10, TenMs);
        // Ten 10 ms buffers add 100 ms to each start.
        EXPECT_EQ(engine.PlayPosition(), start + 100);
    }
    // Each PlayRange reopened the sink, so four starts make four opens.
    EXPECT_EQ(sink->opens, 4);
}

TEST(MediaPlayer, EndPosHoldsForTheNextPlayOnly) {
    FakePlayer fake(EightSeconds);
    fake.PlayFrom(1000, 1200);
    // 200 ms is 20 buffers of 441 frames; the 21st ask marks the last as heard and stops at 1200.
    fake.sink->Sound(21, 441);
    EXPECT_EQ(fake.player.Mode(), mpStopped);
    EXPECT_EQ(fake.player.Position(), 1200);

    fake.PlayFrom(1000);
    // With no new end the second play runs past 1200: 41 buffers are 410 ms, still playing at
    // 1410.
    fake.sink->Sound(41, 441);
    EXPECT_EQ(fake.player.Position(), 1410);
    EXPECT_EQ(fake.player.Mode(), mpPlaying);
}

TEST(MediaPlayer, RequestsBeyondTheEndAreRefusedSilently) {
    FakePlayer fake(EightSeconds);
    const std::int32_t length = fake.player.Length();
    struct Case {
        const char* what;
        std::int32_t position;
        std::int32_t endPos;
    } cases[] = {{"seek past the end", length + 1000, length},
                 {"negative seek", -1, length},
                 {"end before the position", 3000, 2000},
                 {"nothing left at the very end", length, length}};
    // Each case leaves the player off without throwing, and the sink is never opened.
    for (const Case& c : cases) {
        fake.PlayFrom(c.position, c.endPos);
        EXPECT_NE(fake.player.Mode(), mpPlaying) << c.what;
    }
    EXPECT_EQ(fake.sink->opens, 0);
}

TEST(MediaPlayer, AnOutputThatCannotOpenRefusesThePlayWithItsReason) {
    FakePlayer fake(EightSeconds);
    // The sink's refusal text is what the thrown error carries.
    fake.sink->refusal = "the device is busy";
    try {
        fake.PlayFrom(1000);
        ADD_FAILURE() << "played without an output";
    } catch (const EMCIDeviceError& error) {
        EXPECT_STREQ(error.what(), "the device is busy");
    }
    EXPECT_NE(fake.player.Mode(), mpPlaying);
    // The position set before the failed Play is kept.
    EXPECT_EQ(fake.player.Position(), 1000);
}
