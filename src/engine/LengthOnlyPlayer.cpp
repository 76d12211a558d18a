/*
 * Gives a file's playing time from a length-only frame index without producing sound; Play always
 * throws.
 */
#include "engine/LengthOnlyPlayer.h"

#include "engine/FrameIndex.h"

namespace snipora {

void LengthOnlyPlayer::Open() {
    // Cleared first, so an exception while indexing leaves the player closed, reporting length 0
    // and no frames.
    open = false;
    frames = std::make_shared<const FrameIndex>(
        IndexMediaSource(*OpenMediaSource(fileName), fileName, FrameIndex::Use::LengthOnly));
    length = frames->LengthMs();
    fullLength = static_cast<std::int64_t>(frames->TotalMs());
    open = true;
}

void LengthOnlyPlayer::Play() {
    throw EMCIDeviceError("This program does not play sound");
}

} // namespace snipora
