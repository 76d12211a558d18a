#include "engine/LengthOnlyPlayer.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace snipora;

namespace {

// Its length and open errors are checked beside the real player's, in the player tests.
TEST(LengthOnlyPlayer, RefusesToPlayAndForgetsTheLengthOnClose) {
    TempFolder dir;
    LengthOnlyPlayer player;
    player.SetFileName(WriteFile(dir / "a.mp3", Frames(Mpeg1At44k, 39)));
    player.Open();
    EXPECT_THROW(player.Play(), EMCIDeviceError);
    EXPECT_EQ(player.Mode(), mpStopped);
    player.Close();
    EXPECT_EQ(player.Length(), 0);
}

} // namespace
