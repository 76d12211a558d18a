/*
 * Drives TOrvoMP3 over a TMediaPlayer and checks PlayRange, PlayPosition, IsStopped, Stop,
 * LoadFile and SaveClip together. The player either sounds through SDL in real time or through a
 * FakeAudioSink whose buffers the test sounds by hand. Positions are in milliseconds and read -1
 * whenever nothing plays. Playing holds the file open, so stopping or loading another file must
 * let it go before SaveClip uses it.
 */
#include "engine/OrvoMp3.h"
#include "player/MediaPlayer.h"
#include "support/FakeAudioSink.h"
#include "support/Polling.h"
#include "support/RealFiles.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

// Sounds through SDL unless handed another player.
std::unique_ptr<TOrvoMP3> LoadedEngine(const std::string& path,
                                       std::unique_ptr<TMediaPlayer> player = nullptr) {
    // The engine takes ownership of the player; when none is given it gets a default TMediaPlayer.
    auto engine =
        std::make_unique<TOrvoMP3>(player ? std::move(player) : std::make_unique<TMediaPlayer>());
    engine->LoadFile(path);
    EXPECT_TRUE(engine->Info.IsMp3) << path;
    EXPECT_GT(engine->Info.Duration, 0) << path;
    return engine;
}

} // namespace

// PlayRange returns while the sound has yet to be asked for; the position follows what the
// device has sounded, at the file's own rate, up to the end.
TEST(EnginePlayback, PlaysFromFiveSecondsToTheEndThenReportsStopped) {
    const auto sink = std::make_shared<FakeAudioSink>();
    const auto engine = LoadedEngine(EightSeconds, std::make_unique<TMediaPlayer>(sink));
    const std::int64_t duration = engine->Info.Duration;
    ASSERT_TRUE(engine->PlayRange(5000, duration));
    EXPECT_EQ(sink->sampleRate, 44100);
    EXPECT_FALSE(engine->IsStopped());
    // No buffer has been asked for yet, so the position holds at the start.
    EXPECT_EQ(engine->PlayPosition(), 5000);

    // Fifteen buffers of 4410 frames at 44100 Hz are 15 x 100 ms, so 5000 + 1500 = 6500.
    sink->Sound(15, 4410);
    EXPECT_EQ(engine->PlayPosition(), 6500);

    std::int64_t lastHeard = 6500;
    // A hundred 100 ms buffers allow ten seconds. lastHeard keeps the position read before each
    // buffer, so it ends with the last one read while still playing.
    for (int buffer = 0; buffer < 100 && !engine->IsStopped(); ++buffer) {
        lastHeard = engine->PlayPosition();
        sink->Sound(1, 4410);
    }
    EXPECT_TRUE(engine->IsStopped());
    // The tolerance is one buffer, 100 ms, of the end.
    EXPECT_NEAR(lastHeard, duration, 100);
    EXPECT_EQ(engine->PlayPosition(), -1);
}

// With SDL the position moves in real time, hence the tolerances and the waits.
TEST(EnginePlayback, PlayRangeWhilePlayingRestartsAtTheNewStart) {
    auto engine = LoadedEngine(EightSeconds);
    const std::int64_t duration = engine->Info.Duration;
    for (std::int64_t start : {1000, 6000, 2500, 0}) {
        ASSERT_TRUE(engine->PlayRange(start, duration)) << start;
        EXPECT_NEAR(engine->PlayPosition(), start, 100) << start;
        // Passing start + 50 shows the sound really runs from the new start before the next
        // restart.
        ASSERT_TRUE(WaitUntil([&] { return engine->PlayPosition() > start + 50; }, 2s)) << start;
    }
    engine.reset(); // while playing: the destructor closes the player under the audio thread
}

TEST(EnginePlayback, StopEndsAtOnceAndLeavesTheFileFreeForSaveClip) {
    const auto engine = LoadedEngine(EightSeconds);
    ASSERT_TRUE(engine->PlayRange(2000, engine->Info.Duration));
    // OpenDescriptorsOn counts descriptors open on the file, and playback holds at least one.
    EXPECT_GT(OpenDescriptorsOn(EightSeconds), 0);
    engine->Stop();
    EXPECT_TRUE(engine->IsStopped());
    EXPECT_EQ(engine->PlayPosition(), -1);
    EXPECT_EQ(OpenDescriptorsOn(EightSeconds), 0);

    const TempFolder folder;
    std::int64_t bytes = 0, clipMs = 0;
    EXPECT_TRUE(engine->SaveClip(1000, 3000, folder / "clip.mp3", TId3v1Tag{}, bytes, clipMs));
    EXPECT_GT(bytes, 0);
    // From 1000 to 3000 ms asks for 2000 ms of clip.
    EXPECT_GE(clipMs, 2000);
}

TEST(EnginePlayback, LoadingAnotherFileWhilePlayingEndsThePlayback) {
    const auto engine = LoadedEngine(EightSeconds);
    ASSERT_TRUE(engine->PlayRange(0, engine->Info.Duration));
    // A second file is loaded while the first still plays.
    engine->LoadFile(Fixture("lame-cbr-mono-44k.mp3"));
    EXPECT_EQ(engine->PlayPosition(), -1);
    EXPECT_TRUE(engine->IsStopped());
    EXPECT_EQ(OpenDescriptorsOn(EightSeconds), 0);
}

TEST(EnginePlayback, AStartBeyondTheEndPlaysNothing) {
    const auto engine = LoadedEngine(EightSeconds);
    // A start past the end returns false and leaves nothing playing.
    EXPECT_FALSE(engine->PlayRange(engine->Info.Duration + 1000, engine->Info.Duration));
    EXPECT_EQ(engine->PlayPosition(), -1);
}
