#include "engine/LengthOnlyPlayer.h"

#include "engine/FrameIndex.h"

namespace snipora {

void LengthOnlyPlayer::Open() {
    open = false;
    const FrameIndex index =
        IndexMediaSource(*OpenMediaSource(fileName), fileName, FrameIndex::Use::LengthOnly);
    length = index.LengthMs();
    fullLength = static_cast<std::int64_t>(index.TotalMs());
    open = true;
}

void LengthOnlyPlayer::Play() {
    throw EMCIDeviceError("This program does not play sound");
}

} // namespace snipora
