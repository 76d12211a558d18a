#include "engine/LengthOnlyPlayer.h"

#include "engine/FrameIndex.h"

namespace snipora {

void LengthOnlyPlayer::Open() {
    open = false;
    length = IndexMediaSource(*OpenMediaSource(fileName), fileName, FrameIndex::Use::LengthOnly)
                 .LengthMs();
    open = true;
}

void LengthOnlyPlayer::Play() {
    throw EMCIDeviceError("This program does not play sound");
}

} // namespace snipora
