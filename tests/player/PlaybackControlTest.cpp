/*
 * Checks playback control when no MP3 is loaded. It also checks that TMediaPlayer and
 * LengthOnlyPlayer agree through the IMediaPlayer interface. Both give the same truncated length
 * and the same modes after Open and Close. When Open fails, both throw an EMCIDeviceError naming
 * the file and the reason.
 */
#include "engine/LengthOnlyPlayer.h"
#include "engine/OrvoMp3.h"
#include "player/MediaPlayer.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

TEST(PlaybackControl, WithoutAnMp3NothingPlaysAndTheClosedPlayerCountsAsStopped) {
    TempFolder dir;
    TOrvoMP3 engine(std::make_unique<TMediaPlayer>());
    // Nothing is loaded yet.
    EXPECT_FALSE(engine.PlayRange(0, 1000));
    // A text file under an .mp3 name is accepted by LoadFile but gives nothing to play.
    engine.LoadFile(WriteFile(dir / "text.mp3", Text("not audio at all")));
    EXPECT_FALSE(engine.PlayRange(0, 1000));
    EXPECT_TRUE(engine.IsStopped());
    EXPECT_EQ(engine.PlayPosition(), -1);
    // Stop with nothing open leaves the engine stopped.
    engine.Stop();
    EXPECT_TRUE(engine.IsStopped());
}

// The real player and the length-only one tell the same playing time and the same errors.
std::vector<std::unique_ptr<snipora::IMediaPlayer>> BothPlayers() {
    std::vector<std::unique_ptr<snipora::IMediaPlayer>> players;
    players.push_back(std::make_unique<TMediaPlayer>());
    players.push_back(std::make_unique<snipora::LengthOnlyPlayer>());
    return players;
}

TEST(MediaPlayer, LengthIsTheTruncatedSumOfFrameDurations) {
    TempFolder dir;
    // 39 frames of 1152 samples at 44100 Hz last 39 x 26.122 ms = 1018.78 ms. The length drops the
    // fraction to 1018 rather than rounding to 1019.
    const std::string file = WriteFile(dir / "a.mp3", Frames(Mpeg1At44k, 39)); // 1018.78 ms
    for (const auto& player : BothPlayers()) {
        player->SetFileName(file);
        player->Open();
        player->SetTimeFormat(tfMilliseconds);
        EXPECT_EQ(player->Length(), 1018);
        // An opened file reads as stopped, a closed player as not ready.
        EXPECT_EQ(player->Mode(), mpStopped);
        player->Close();
        EXPECT_EQ(player->Mode(), mpNotReady);
    }
}

TEST(MediaPlayer, OpenErrorsNameTheFileAndTheReason) {
    TempFolder dir;
    const struct {
        std::string file;
        const char* reason;
    } cases[] = {
        {WriteFile(dir / "text.mp3", Text("plain text")), "not an MP3 file"},
        {dir / "missing.mp3", "No such file or directory"},
    };
    for (const auto& c : cases) {
        for (const auto& player : BothPlayers()) {
            player->SetFileName(c.file);
            try {
                player->Open();
                ADD_FAILURE() << c.file << " opened";
            } catch (const EMCIDeviceError& e) {
                const std::string text = e.what();
                EXPECT_NE(text.find(c.file), std::string::npos) << text;
                EXPECT_NE(text.find(c.reason), std::string::npos) << text;
            }
            // A failed Open leaves the player not ready.
            EXPECT_EQ(player->Mode(), mpNotReady);
        }
    }
}

} // namespace
