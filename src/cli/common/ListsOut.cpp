/*
 * Writes track listings as cue sheets or Podcasting 2.0 chapter JSON, and writes such text to a
 * file through ReplacementFile. Track starts are sample numbers; the cue sheet turns them into CD
 * frames of 1/75 s with CdFrameOf, which inverts the rounding of SampleOfCdFrame, and keeps the
 * exact sample in a REM line. JSON times are seconds with three decimals.
 */
#include "cli/common/ListsOut.h"

#include "base/ReplacementFile.h"
#include "cli/common/JsonString.h"
#include "cli/common/UsageError.h"

#include <cstdio>
#include <memory>

namespace snipora {

namespace {

constexpr std::int64_t CdFramesPerSecond = 75;

// As a cue sheet's reader turns CD frames into samples, rounding to the nearest.
std::int64_t SampleOfCdFrame(std::int64_t frames, std::int32_t rate) {
    // Rounds half up: frame 1 at 32000 Hz is (64000 + 75) / 150 = 427 samples, the nearest to
    // 426.67.
    return (frames * rate * 2 + CdFramesPerSecond) / (2 * CdFramesPerSecond);
}

// The CD frame nearest the track's first sample, among those whose sample lies in its window
// when any does.
std::int64_t CdFrameOf(const ListedTrack& track, std::int32_t rate) {
    // Starts from the truncated estimate, then moves until below is the last frame whose sample is
    // at most startSample, or 0; rate must be above zero, as it divides here.
    std::int64_t below = track.startSample * CdFramesPerSecond / rate;
    while (SampleOfCdFrame(below + 1, rate) <= track.startSample)
        ++below;
    while (below > 0 && SampleOfCdFrame(below, rate) > track.startSample)
        --below;
    const std::int64_t above = below + 1;
    const auto inWindow = [&](std::int64_t frames) {
        const std::int64_t sample = SampleOfCdFrame(frames, rate);
        return sample >= track.windowFirst && sample <= track.windowLast;
    };
    const bool belowNearer = track.startSample - SampleOfCdFrame(below, rate) <=
                             SampleOfCdFrame(above, rate) - track.startSample;
    const std::int64_t nearer = belowNearer ? below : above;
    const std::int64_t farther = belowNearer ? above : below;
    // The nearer frame wins unless only the farther lies in the window. Sample 1000 at 32000 Hz:
    // frames 2 and 3 fall on samples 853 and 1280, so 2 is nearer, but with a window of 900 to
    // 1300 frame 3 is chosen.
    return inWindow(nearer) || !inWindow(farther) ? nearer : farther;
}

std::string CueTime(std::int64_t frames) {
    char text[32];
    // 4567 frames give "01:00:67"; minutes are not capped at 99.
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld",
                  static_cast<long long>(frames / (60 * CdFramesPerSecond)),
                  static_cast<long long>(frames / CdFramesPerSecond % 60),
                  static_cast<long long>(frames % CdFramesPerSecond));
    return text;
}

// Cue sheets have no escape for a double quote inside a text.
std::string Quoted(const std::string& text) {
    std::string quoted = "\"";
    for (const char c : text)
        quoted += c == '"' ? '\'' : (c == '\n' || c == '\r') ? ' ' : c;
    return quoted + "\"";
}

std::string Seconds(std::int64_t samples, std::int32_t rate) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f",
                  static_cast<double>(samples) / static_cast<double>(rate));
    return text;
}

} // namespace

std::string CueSheetText(const ListedTracks& listing) {
    std::string text;
    if (!listing.performer.empty())
        text += "PERFORMER " + Quoted(listing.performer) + "\n";
    if (!listing.title.empty())
        text += "TITLE " + Quoted(listing.title) + "\n";
    text += "FILE " + Quoted(listing.audioFile) + " MP3\n";
    for (std::size_t i = 0; i < listing.tracks.size(); ++i) {
        const ListedTrack& track = listing.tracks[i];
        char number[24];
        // Two digits at least: "01"; from track 100 on, three.
        std::snprintf(number, sizeof number, "%02zu", i + 1);
        text += std::string("  TRACK ") + number + " AUDIO\n";
        if (!track.title.empty())
            text += "    TITLE " + Quoted(track.title) + "\n";
        if (!track.performer.empty())
            text += "    PERFORMER " + Quoted(track.performer) + "\n";
        text += "    REM SAMPLE " + std::to_string(track.startSample) + "\n";
        // The first track's INDEX is always 00:00:00, whatever its start sample.
        text += "    INDEX 01 " + CueTime(i == 0 ? 0 : CdFrameOf(track, listing.rate)) + "\n";
    }
    return text;
}

std::string PodcastChaptersJson(const ListedTracks& listing) {
    std::string json = "{\"version\":\"1.2.0\"";
    if (!listing.title.empty())
        json += ",\"title\":" + JsonString(listing.title);
    json += ",\"chapters\":[";
    for (std::size_t i = 0; i < listing.tracks.size(); ++i) {
        const ListedTrack& track = listing.tracks[i];
        // A chapter ends where the next starts; the last ends at listing.endSample.
        const std::int64_t end =
            i + 1 < listing.tracks.size() ? listing.tracks[i + 1].startSample : listing.endSample;
        json += std::string(i == 0 ? "" : ",") +
                "{\"startTime\":" + Seconds(track.startSample, listing.rate) +
                ",\"endTime\":" + Seconds(end, listing.rate) + ",\"title\":" +
                JsonString(track.title.empty() ? "Chapter " + std::to_string(i + 1) : track.title) +
                "}";
    }
    return json + "]}\n";
}

// A WriteError while writing becomes a UsageError with its own text; a failure to create or commit
// the file is reported after the path.
void WriteListFile(const std::string& path, const std::string& text) {
    FileFailure failure;
    std::unique_ptr<ReplacementFile> file = ReplacementFile::Create(path, failure);
    if (file) {
        try {
            file->Output().Write(text.data(), text.size());
        } catch (const WriteError& error) {
            throw UsageError(error.what());
        }
        if (file->Commit(failure))
            return;
    }
    throw UsageError(path + ": " + failure.Text());
}

} // namespace snipora
