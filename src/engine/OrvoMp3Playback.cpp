/*
 * Plays a millisecond range of the loaded file through the player and reports the player's state.
 * Each play reopens the player on Info.FileName.
 */
#include "engine/OrvoMp3.h"

#include "engine/MediaPlayerInterface.h"

bool TOrvoMP3::PlayRange(std::int64_t Start, std::int64_t End) {
    if (!Info.IsMp3)
        return false;
    Player->Close();
    Player->SetFileName(Info.FileName);
    Player->Open();
    Player->SetTimeFormat(tfMilliseconds);
    // Positions are narrowed to 32 bits, which is the size the player takes.
    Player->SetPosition(static_cast<std::int32_t>(Start));
    Player->SetEndPos(static_cast<std::int32_t>(End));
    Player->Play();
    return Player->Mode() == mpPlaying;
}

void TOrvoMP3::Stop() {
    Player->Close();
}

std::int64_t TOrvoMP3::PlayPosition() {
    // A result of -1 marks that nothing is playing.
    if (Player->Mode() != mpPlaying)
        return -1;
    return Player->Position();
}

// A closed player has no mode; counting it as stopped lets a caller's poll end.
bool TOrvoMP3::IsStopped() {
    const TMPModes mode = Player->Mode();
    return mode == mpStopped || mode == mpNotReady;
}
