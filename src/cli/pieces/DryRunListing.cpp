/*
 * Renders a dry run's ListedSplit values as a tab-separated table or as one JSON document. Both
 * forms get each piece's exact span from SamplesOf, which converts its start and end at the
 * input's rate, with an open end meaning the end of the audio, and both print times through Clock.
 * The table prefers a listed frame span; the JSON keeps the exact span and adds the frame span
 * beside it. Tags come from TagTexts in a fixed order, and the taken and noWholeFrame marks show
 * what a real run would refuse.
 */
#include "cli/pieces/DryRunListing.h"

#include "cli/common/JsonString.h"

#include <cstdio>

namespace snipora {
namespace {

// A piece without an end runs to audio.samples.
ListedSpan SamplesOf(const Piece& piece, AudioLength audio) {
    return {piece.start.ToSample(audio.rate),
            piece.end ? piece.end->ToSample(audio.rate) : audio.samples};
}

std::string Clock(std::int64_t samples, AudioLength audio) {
    // Rounds down to the millisecond by integer division, and audio.rate must not be zero. For
    // example, 4410 samples at 44100 Hz give 100 ms, printed "0:00:00.100". Hours do not wrap at
    // 24.
    const long long ms = samples * 1000 / audio.rate;
    char text[48];
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld.%03lld", ms / 3600000, ms / 60000 % 60,
                  ms / 1000 % 60, ms % 1000);
    return text;
}

// Holds a reference to the tag string, so it must not outlive the PieceTags it came from. The
// loops below use it only while the piece is alive.
struct TagText {
    const char* key;
    const std::string& value;
};

// This fixed order serves both the text Tags column and the JSON Tags object.
std::vector<TagText> TagTexts(const PieceTags& tags) {
    return {{"Title", tags.title}, {"Performer", tags.performer}, {"Songwriter", tags.songwriter},
            {"Album", tags.album}, {"Date", tags.date},           {"Genre", tags.genre}};
}

// An empty text is written as JSON null, so an empty tag and a tag not given look the same.
std::string JsonOrNull(const std::string& text) {
    return text.empty() ? "null" : JsonString(text);
}

// Out-of-range indexes read as unmarked, which lets taken and noWholeFrame stay empty when nothing
// is marked.
bool Marked(const std::vector<bool>& marks, std::size_t i) {
    return i < marks.size() && marks[i];
}

std::string Bool(bool value) {
    return value ? "true" : "false";
}

// What the real run would make of piece i: written as listed, or refused.
std::string Notes(const ListedSplit& split, std::size_t i) {
    // Both notes can appear together, as "exists: needs --replace; holds no whole frame: refused".
    std::string notes;
    if (Marked(split.taken, i))
        notes = "exists: needs --replace";
    if (Marked(split.noWholeFrame, i))
        notes += std::string(notes.empty() ? "" : "; ") + "holds no whole frame: refused";
    return notes;
}

} // namespace

std::string SplitToText(const ListedSplit& split) {
    const AudioLength audio = split.audio;
    std::string text;
    // The snap lines come first, one per boundary. boundary.piece counts from zero, so index 2
    // prints as "piece 3".
    for (const SnappedBoundary& boundary : split.snapped)
        text += "boundary before piece " + std::to_string(boundary.piece + 1) + ": " +
                Clock(boundary.from, audio) +
                (boundary.Moved() ? " -> " + Clock(boundary.to, audio) : " (no pause)") + "\n";
    text += "Piece\tStart\tEnd\tLength\tName\tTags\tNotes\n";
    for (std::size_t i = 0; i < split.pieces.size(); ++i) {
        // Uses the frame span when the split lists one for this piece, else the exact piece span.
        const ListedSpan span = i < split.frames.size() && split.frames[i]
                                    ? *split.frames[i]
                                    : SamplesOf(split.pieces[i], audio);
        text += std::to_string(i + 1) + "\t" + Clock(span.start, audio) + "\t" +
                Clock(span.end, audio) + "\t" + Clock(span.end - span.start, audio) + "\t" +
                split.paths[i] + "\t";
        // Empty tag texts are left out and the rest are joined with "; ", as in "Title=Intro;
        // Genre=Rock".
        const char* separator = "";
        for (const TagText& tag : TagTexts(split.pieces[i].tags)) {
            if (tag.value.empty())
                continue;
            text += separator + std::string(tag.key) + "=" + tag.value;
            separator = "; ";
        }
        text += "\t" + Notes(split, i) + "\n";
    }
    return text;
}

std::string SplitsToJson(const std::vector<ListedSplit>& splits) {
    std::string json = "{\"inputs\": [";
    for (std::size_t s = 0; s < splits.size(); ++s) {
        const ListedSplit& split = splits[s];
        const AudioLength audio = split.audio;
        json += std::string(s ? ", " : "") + "{\"input\": " + JsonString(split.input) +
                ", \"SampleRate\": " + std::to_string(audio.rate) + ", \"Pieces\": [";
        for (std::size_t i = 0; i < split.pieces.size(); ++i) {
            // Start, End and Length here are always the exact piece span; any frame span goes in
            // the frame_ fields below.
            const ListedSpan span = SamplesOf(split.pieces[i], audio);
            json += std::string(i ? ", " : "") + "{\"Number\": " + std::to_string(i + 1) +
                    ", \"Start\": " + JsonString(Clock(span.start, audio)) +
                    ", \"End\": " + JsonString(Clock(span.end, audio)) +
                    ", \"Length\": " + JsonString(Clock(span.end - span.start, audio)) +
                    ", \"StartSample\": " + std::to_string(span.start) +
                    ", \"EndSample\": " + std::to_string(span.end) +
                    ", \"Samples\": " + std::to_string(span.end - span.start) +
                    ", \"Name\": " + JsonString(split.paths[i]) + ", \"Tags\": {";
            const char* separator = "";
            // Every key is written, empty ones as null, so each Tags object has the same six keys.
            for (const TagText& tag : TagTexts(split.pieces[i].tags)) {
                json += separator + JsonString(tag.key) + ": " + JsonOrNull(tag.value);
                separator = ", ";
            }
            json += "}, \"exists\": " + Bool(Marked(split.taken, i)) +
                    ", \"no_whole_frame\": " + Bool(Marked(split.noWholeFrame, i));
            // The frame fields appear only for pieces with a listed frame span.
            if (i < split.frames.size() && split.frames[i])
                json += ", \"frame_start\": " + JsonString(Clock(split.frames[i]->start, audio)) +
                        ", \"frame_end\": " + JsonString(Clock(split.frames[i]->end, audio)) +
                        ", \"frame_start_sample\": " + std::to_string(split.frames[i]->start) +
                        ", \"frame_end_sample\": " + std::to_string(split.frames[i]->end);
            json += "}";
        }
        json += "], \"snap\": [";
        for (std::size_t b = 0; b < split.snapped.size(); ++b) {
            const SnappedBoundary& boundary = split.snapped[b];
            json += std::string(b ? ", " : "") +
                    "{\"piece\": " + std::to_string(boundary.piece + 1) +
                    ", \"from\": " + JsonString(Clock(boundary.from, audio)) +
                    ", \"to\": " + JsonString(Clock(boundary.to, audio)) +
                    ", \"from_sample\": " + std::to_string(boundary.from) +
                    ", \"to_sample\": " + std::to_string(boundary.to) +
                    ", \"moved\": " + Bool(boundary.Moved()) + "}";
        }
        json += "]}";
    }
    // An empty splits vector gives {"inputs": []} followed by a newline.
    return json + "]}\n";
}

} // namespace snipora
