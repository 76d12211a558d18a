#pragma once

#include "engine/MediaPlayerInterface.h"

#include <cstdint>
#include <string>

// The player of a cut whose start and end are both given: the playing time is not needed
// then, and measuring it would read the whole file once more before the cut reads it again.
// Its length is 0; it never plays.
class UntimedPlayer final : public snipora::IMediaPlayer {
public:
    void SetFileName(const std::string&) override {}
    void Open() override {}
    void SetTimeFormat(TMPTimeFormats) override {}
    std::int32_t Length() const override { return 0; }
    std::int32_t Position() const override { return 0; }
    void SetPosition(std::int32_t) override {}
    void SetEndPos(std::int32_t) override {}
    void Play() override { throw EMCIDeviceError("This program does not play sound"); }
    TMPModes Mode() const override { return mpNotReady; }
    void Close() override {}
};
