#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace snipora {

// One track of a listing written out: where it begins on the gapless timeline, in samples.
struct ListedTrack {
    std::string title;
    std::string performer;
    std::int64_t startSample = 0;
    // A frame split gives a track the same frames when it begins anywhere from windowFirst to
    // windowLast; the cue sheet's CD frame is chosen there when one lies there.
    std::int64_t windowFirst = 0;
    std::int64_t windowLast = 0;
};

struct ListedTracks {
    std::string audioFile; // as the FILE line names it
    std::string title;
    std::string performer;
    std::int32_t rate = 44100;
    std::int64_t endSample = 0; // of the audio, for the last track's end
    std::vector<ListedTrack> tracks;
};

// A cue sheet: a TRACK per track with its texts, its INDEX 01 in CD frames of 1/75 s and a
// "REM SAMPLE n" line with its exact first sample.
std::string CueSheetText(const ListedTracks& listing);

// Podcasting 2.0 JSON chapters: "version", and "chapters" with "startTime", "endTime" (seconds)
// and "title" each ("Chapter n" for a track without one).
std::string PodcastChaptersJson(const ListedTracks& listing);

// Writes text to the file, replacing it only when complete. Throws UsageError naming the file
// when it cannot be written.
void WriteListFile(const std::string& path, const std::string& text);

} // namespace snipora
