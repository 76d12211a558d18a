#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

// Raised when the player cannot open a file or an audio device; the text says why.
class EMCIDeviceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum TMPModes { mpNotReady, mpStopped, mpPlaying, mpRecording, mpSeeking, mpPaused, mpOpen };
enum TMPTimeFormats { tfMilliseconds };

namespace snipora {

class FrameIndex;

// The media player the engine drives, for the playing time and for listening. Lengths and
// positions count every audio frame from the first one, in the same way the clip writer counts
// them, so one millisecond value means one instant. Mode is mpPlaying until everything up to
// the end position has been heard, then mpStopped; mpNotReady while closed. A seek or play
// request beyond the end of the media is refused without an error.
class IMediaPlayer {
public:
    virtual ~IMediaPlayer() = default;

    virtual void SetFileName(const std::string& fileName) = 0;
    // Raises EMCIDeviceError when the file cannot be read or holds no audio frame.
    virtual void Open() = 0;
    virtual void SetTimeFormat(TMPTimeFormats format) = 0;
    virtual std::int32_t Length() const = 0;
    virtual std::int32_t Position() const = 0;
    virtual void SetPosition(std::int32_t ms) = 0;
    virtual void SetEndPos(std::int32_t ms) = 0;
    // Returns at once while the sound runs; raises EMCIDeviceError when it cannot sound.
    virtual void Play() = 0;
    virtual TMPModes Mode() const = 0;
    virtual void Close() = 0;
    // The frames of the open file as the player's walk found them, for a caller that needs the
    // same walk; none when the player keeps no such walk.
    virtual std::shared_ptr<const FrameIndex> Frames() const { return nullptr; }
};

} // namespace snipora
