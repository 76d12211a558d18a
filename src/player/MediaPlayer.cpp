/*
 * Implements the media-player interface over an Impl holding the file name, a shared frame index,
 * the stopped position and at most one Playback. Open reopens and indexes the file, skipping the
 * walk when device, inode, size and modification time are unchanged. SetPosition and Play halt any
 * running playback, keeping the position it reached. Play then opens the file anew, seeks a fresh
 * decoder and hands it to a Playback.
 */
#include "player/MediaPlayer.h"

#include "decode/Mp3Decoder.h"
#include "engine/FrameIndex.h"
#include "engine/SourceFile.h"
#include "player/Playback.h"
#include "player/SdlAudioSink.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <sys/stat.h>
#include <system_error>

namespace {

// Equal stamps mean the same file on disk, unchanged since it was indexed.
std::string FileStamp(const snipora::SourceFile& file) {
    struct stat st {};
    ::fstat(file.Descriptor(), &st);
    return std::to_string(st.st_dev) + ':' + std::to_string(st.st_ino) + ':' +
           std::to_string(st.st_size) + ':' + std::to_string(st.st_mtim.tv_sec) + '.' +
           std::to_string(st.st_mtim.tv_nsec);
}

} // namespace

struct TMediaPlayer::Impl {
    explicit Impl(std::shared_ptr<snipora::AudioSink> output) : sink(std::move(output)) {}

    std::shared_ptr<snipora::AudioSink> sink;
    std::string fileName;
    // Kept after Close: every play request reopens the file, and an unchanged file need not
    // be walked again.
    std::string indexedStamp;
    std::shared_ptr<const snipora::FrameIndex> index;

    bool open = false;
    double positionMs = 0.0;
    bool seekRefused = false;
    std::optional<double> endPosMs;

    std::unique_ptr<snipora::Playback> playback;

    bool Playing() const { return playback && !playback->Finished(); }

    // Holds still what is sounding, at the instant last heard.
    void Halt() {
        if (!playback)
            return;
        positionMs = playback->PositionMs();
        playback.reset();
    }

    void Index(snipora::SourceFile& file) {
        const std::string stamp = FileStamp(file);
        if (index && indexedStamp == stamp)
            return;
        // With the old index dropped first, a walk that throws leaves none, so the next Open walks
        // again.
        index.reset();
        index =
            std::make_shared<const snipora::FrameIndex>(snipora::IndexMediaSource(file, fileName));
        indexedStamp = stamp;
    }
};

TMediaPlayer::TMediaPlayer() : TMediaPlayer(std::make_shared<snipora::SdlAudioSink>()) {}

TMediaPlayer::TMediaPlayer(std::shared_ptr<snipora::AudioSink> sink)
    : impl(std::make_unique<Impl>(std::move(sink))) {}

TMediaPlayer::~TMediaPlayer() {
    Close();
}

void TMediaPlayer::SetFileName(const std::string& fileName) {
    impl->fileName = fileName;
}

void TMediaPlayer::Open() {
    Close();
    impl->Index(*snipora::OpenMediaSource(impl->fileName));
    impl->open = true;
}

void TMediaPlayer::SetTimeFormat(TMPTimeFormats) {}

std::int32_t TMediaPlayer::Length() const {
    // open is set only after indexing succeeds, so index is present whenever it is read here.
    return impl->open ? impl->index->LengthMs() : 0;
}

std::int32_t TMediaPlayer::Position() const {
    if (!impl->open)
        return 0;
    // A finished playback stays in place and still reports its own position.
    return static_cast<std::int32_t>(impl->playback ? impl->playback->PositionMs()
                                                    : impl->positionMs);
}

void TMediaPlayer::SetPosition(std::int32_t ms) {
    if (!impl->open)
        return;
    impl->Halt();
    // A refused seek keeps the halted position, and Play then does nothing until a valid
    // SetPosition or Close.
    impl->seekRefused = ms < 0 || ms > impl->index->TotalMs();
    if (!impl->seekRefused)
        impl->positionMs = ms;
}

void TMediaPlayer::SetEndPos(std::int32_t ms) {
    impl->endPosMs = ms;
}

void TMediaPlayer::Play() {
    if (!impl->open)
        throw EMCIDeviceError("No file is open for playing");
    const double totalMs = impl->index->TotalMs();
    // The end position applies to one Play only and is capped at the total; e.g. 90000 on an 80000
    // ms file ends at 80000.
    const double endMs = std::min(impl->endPosMs.value_or(totalMs), totalMs);
    impl->endPosMs.reset();
    impl->Halt();
    // An end at or before the start plays nothing and raises no error.
    if (impl->seekRefused || endMs <= impl->positionMs)
        return;
    auto decoder = std::make_unique<snipora::Mp3Decoder>(snipora::OpenMediaSource(impl->fileName),
                                                         impl->index);
    try {
        // A false Seek leaves the player stopped without error; file errors while seeking become
        // device errors.
        if (!decoder->Seek(impl->positionMs))
            return;
    } catch (const std::system_error& e) {
        throw EMCIDeviceError(e.what());
    }
    // The Playback opens and starts the sink, so the sink is running when Play returns.
    impl->playback = std::make_unique<snipora::Playback>(std::move(decoder), impl->positionMs,
                                                         endMs, *impl->sink);
}

TMPModes TMediaPlayer::Mode() const {
    if (!impl->open)
        return mpNotReady;
    return impl->Playing() ? mpPlaying : mpStopped;
}

void TMediaPlayer::Close() {
    // Resetting playback closes the sink; the index and its stamp stay for the next Open.
    impl->playback.reset();
    impl->open = false;
    impl->positionMs = 0.0;
    impl->seekRefused = false;
    impl->endPosMs.reset();
}
