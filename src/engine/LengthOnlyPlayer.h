#pragma once

#include "engine/MediaPlayerInterface.h"

#include <cstdint>
#include <string>

namespace snipora {

// A player for programs that never sound: it tells the playing time from the same frame walk
// as the real player, so clips and lengths agree, and refuses to play.
class LengthOnlyPlayer final : public IMediaPlayer {
public:
    void SetFileName(const std::string& fileName) override { this->fileName = fileName; }
    void Open() override;
    void SetTimeFormat(TMPTimeFormats) override {}
    std::int32_t Length() const override { return open ? length : 0; }
    std::int32_t Position() const override { return 0; }
    void SetPosition(std::int32_t) override {}
    void SetEndPos(std::int32_t) override {}
    void Play() override;
    TMPModes Mode() const override { return open ? mpStopped : mpNotReady; }
    void Close() override { open = false; }
    std::shared_ptr<const FrameIndex> Frames() const override { return open ? frames : nullptr; }
    // The playing time of the last file opened, not held to the 32 bits of Length.
    std::int64_t FullLengthMs() const { return fullLength; }

private:
    std::string fileName;
    std::int32_t length = 0;
    std::int64_t fullLength = 0;
    std::shared_ptr<const FrameIndex> frames;
    bool open = false;
};

} // namespace snipora
