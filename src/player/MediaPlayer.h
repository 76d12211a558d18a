#pragma once

#include "engine/MediaPlayerInterface.h"
#include "player/AudioSink.h"

#include <cstdint>
#include <memory>
#include <string>

// Plays one MP3 file. Open analyses the file without touching the sound system; Play opens the
// audio sink and returns at once while the sound runs on the sink's thread.
class TMediaPlayer final : public snipora::IMediaPlayer {
public:
    // Sounds through SDL.
    TMediaPlayer();
    explicit TMediaPlayer(std::shared_ptr<snipora::AudioSink> sink);
    ~TMediaPlayer() override;
    TMediaPlayer(const TMediaPlayer&) = delete;
    TMediaPlayer& operator=(const TMediaPlayer&) = delete;

    void SetFileName(const std::string& fileName) override;
    void Open() override;
    void SetTimeFormat(TMPTimeFormats format) override;
    std::int32_t Length() const override;
    std::int32_t Position() const override;
    void SetPosition(std::int32_t ms) override;
    void SetEndPos(std::int32_t ms) override;
    void Play() override;
    TMPModes Mode() const override;
    void Close() override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};
