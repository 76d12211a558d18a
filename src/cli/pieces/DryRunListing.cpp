#include "cli/pieces/DryRunListing.h"

#include "cli/common/JsonString.h"

#include <cstdio>

namespace snipora {
namespace {

struct Span {
    std::int64_t start;
    std::int64_t end;
};

Span SamplesOf(const Piece& piece, AudioLength audio) {
    return {piece.start.ToSample(audio.rate),
            piece.end ? piece.end->ToSample(audio.rate) : audio.samples};
}

std::string Clock(std::int64_t samples, AudioLength audio) {
    const long long ms = samples * 1000 / audio.rate;
    char text[48];
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld.%03lld", ms / 3600000, ms / 60000 % 60,
                  ms / 1000 % 60, ms % 1000);
    return text;
}

struct TagText {
    const char* key;
    const std::string& value;
};

std::vector<TagText> TagTexts(const PieceTags& tags) {
    return {{"Title", tags.title}, {"Performer", tags.performer}, {"Songwriter", tags.songwriter},
            {"Album", tags.album}, {"Date", tags.date},           {"Genre", tags.genre}};
}

std::string JsonOrNull(const std::string& text) {
    return text.empty() ? "null" : JsonString(text);
}

} // namespace

std::string PiecesToText(const std::vector<Piece>& pieces, const std::vector<std::string>& paths,
                         AudioLength audio) {
    std::string text = "Piece\tStart\tEnd\tLength\tName\tTags\n";
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const Span span = SamplesOf(pieces[i], audio);
        text += std::to_string(i + 1) + "\t" + Clock(span.start, audio) + "\t" +
                Clock(span.end, audio) + "\t" + Clock(span.end - span.start, audio) + "\t" +
                paths[i] + "\t";
        const char* separator = "";
        for (const TagText& tag : TagTexts(pieces[i].tags)) {
            if (tag.value.empty())
                continue;
            text += separator + std::string(tag.key) + "=" + tag.value;
            separator = "; ";
        }
        text += "\n";
    }
    return text;
}

std::string PiecesToJson(const std::vector<Piece>& pieces, const std::vector<std::string>& paths,
                         AudioLength audio) {
    std::string json = "{\"SampleRate\": " + std::to_string(audio.rate) + ", \"Pieces\": [";
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const Span span = SamplesOf(pieces[i], audio);
        json += std::string(i ? ", " : "") + "{\"Number\": " + std::to_string(i + 1) +
                ", \"Start\": " + JsonString(Clock(span.start, audio)) +
                ", \"End\": " + JsonString(Clock(span.end, audio)) +
                ", \"Length\": " + JsonString(Clock(span.end - span.start, audio)) +
                ", \"StartSample\": " + std::to_string(span.start) +
                ", \"EndSample\": " + std::to_string(span.end) +
                ", \"Samples\": " + std::to_string(span.end - span.start) +
                ", \"Name\": " + JsonString(paths[i]) + ", \"Tags\": {";
        const char* separator = "";
        for (const TagText& tag : TagTexts(pieces[i].tags)) {
            json += separator + JsonString(tag.key) + ": " + JsonOrNull(tag.value);
            separator = ", ";
        }
        json += "}}";
    }
    return json + "]}\n";
}

} // namespace snipora
