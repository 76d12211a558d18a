#include "engine/LengthOnlyPlayer.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace snipora;

namespace {

TEST(LengthOnlyPlayer, TellsTheTruncatedSumOfFrameDurationsAndRefusesToPlay) {
    TempFolder dir;
    LengthOnlyPlayer player;
    player.SetFileName(WriteFile(dir / "a.mp3", Frames(Mpeg1At44k, 39))); // 1018.78 ms
    player.Open();
    EXPECT_EQ(player.Length(), 1018);
    EXPECT_EQ(player.Mode(), mpStopped);
    EXPECT_THROW(player.Play(), EMCIDeviceError);
    player.Close();
    EXPECT_EQ(player.Mode(), mpNotReady);
    EXPECT_EQ(player.Length(), 0);
}

TEST(LengthOnlyPlayer, OpenErrorsNameTheFileAndTheReason) {
    TempFolder dir;
    const struct {
        std::string file;
        const char* reason;
    } cases[] = {
        {WriteFile(dir / "text.mp3", Text("plain text")), "not an MP3 file"},
        {dir / "missing.mp3", "No such file or directory"},
    };
    for (const auto& c : cases) {
        LengthOnlyPlayer player;
        player.SetFileName(c.file);
        try {
            player.Open();
            ADD_FAILURE() << c.file << " opened";
        } catch (const EMCIDeviceError& e) {
            const std::string text = e.what();
            EXPECT_NE(text.find(c.file), std::string::npos) << text;
            EXPECT_NE(text.find(c.reason), std::string::npos) << text;
        }
        EXPECT_EQ(player.Mode(), mpNotReady);
    }
}

} // namespace
