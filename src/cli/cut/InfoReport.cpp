/*
 * Builds the --info report of an MP3 file, as JSON or as indented text, from one list of Facts, so
 * both forms carry the same keys in the same order. FileFacts gives the engine's analysis.
 * GapFacts adds encoder delay, padding, the information frame and the seek table when a
 * GaplessInfo is passed. TagFacts gives the ID3v1 fields when a 128-byte tag is present.
 * AnalyseWithFullLength loads the file with a player that only measures length and uses that for
 * Duration, and ReadGaplessInfo reads past the ID3v2 tag and zero padding.
 */
#include "cli/cut/InfoReport.h"

#include "cli/common/JsonString.h"
#include "engine/LengthOnlyPlayer.h"
#include "engine/SourceFile.h"
#include "engine/TagFields.h"
#include "engine/TimeText.h"

#include <charconv>
#include <cstdio>
#include <limits>
#include <memory>
#include <vector>

namespace snipora {

namespace {

std::string Number(double value) {
    char text[32];
    // to_chars without a format gives the shortest text that reads back as the same double, with
    // no locale: 2.5 becomes "2.5". That is well under 32 characters.
    auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

std::string Bool(bool value) {
    return value ? "true" : "false";
}

std::string GenreName(std::uint8_t genre) {
    // A genre byte past the end of the list, such as 255, shows as "none".
    return genre < Id3Genres.size() ? Id3Genres[genre] : "none";
}

// One fact of the analysis under the engine's field name: as a JSON value and as text.
struct Fact {
    const char* key;
    std::string json;
    std::string text;
};

// A fact that reads the same in both forms, the text with a unit or remark behind it.
Fact Plain(const char* key, const std::string& value, const std::string& suffix = {}) {
    // The JSON keeps only the value, and the suffix goes into the text alone: Plain("SampleRate",
    // "44100", " Hz") gives 44100 and "44100 Hz".
    return {key, value, value + suffix};
}

// The window's fields hold a playing time of at most 2^31 - 1 ms (about 596 hours).
std::string BeyondWindowFields(std::int64_t ms) {
    // Example: 2147483648 ms, one past the int32 maximum, gets the remark; 2147483647 does not.
    return ms > std::numeric_limits<std::int32_t>::max()
               ? "; longer than the 32-bit milliseconds the window holds"
               : "";
}

std::vector<Fact> FileFacts(const TMp3DataInfo& info) {
    using std::to_string;
    // When AverageBitrate is 0, average_bitrate repeats the first frame's bitrate without the
    // "(VBR)" remark.
    return {
        {"FileName", JsonString(info.FileName), info.FileName},
        Plain("FileSize", to_string(info.FileSize), " bytes"),
        Plain("IsMp3", Bool(info.IsMp3)),
        Plain("Bitrate", to_string(info.Bitrate), " kbit/s"),
        // The first frame's bitrate says little of a VBR file's size per second.
        Plain("average_bitrate",
              to_string(info.AverageBitrate > 0 ? info.AverageBitrate : info.Bitrate),
              info.AverageBitrate > 0 ? " kbit/s (VBR)" : " kbit/s"),
        Plain("SampleRate", to_string(info.SampleRate), " Hz"),
        Plain("FrameSize", to_string(info.FrameSize), " bytes"),
        Plain("Version", Number(info.Version)),
        Plain("Layer", to_string(info.Layer)),
        Plain("Padding", to_string(info.Padding)),
        Plain("Mono", Bool(info.Mono)),
        Plain("Xing", Bool(info.Xing)),
        Plain("Id3v1Size", to_string(info.Id3v1Size)),
        Plain("Id3v2Size", to_string(info.Id3v2Size)),
        Plain("ApeSize", to_string(info.ApeSize)),
        Plain("ZeroPad", to_string(info.ZeroPad)),
        Plain("Duration", to_string(info.Duration),
              " ms (" + MsToTimeText(info.Duration) + ")" + BeyondWindowFields(info.Duration)),
    };
}

std::vector<Fact> GapFacts(const GaplessInfo& gap) {
    using std::to_string;
    // Without DeclaresGap, delay and padding both become JSON null instead of numbers.
    auto samples = [&](std::int32_t value) {
        return gap.DeclaresGap() ? Plain("", to_string(value), " samples")
                                 : Fact{"", "null", "none (no LAME extension)"};
    };
    Fact delay = samples(gap.Delay());
    // The lambda leaves the key empty, so each fact is named after it is made.
    delay.key = "EncoderDelay";
    Fact padding = samples(gap.Padding());
    padding.key = "EncoderPadding";
    return {
        delay,
        padding,
        gap.infoFrame.empty() ? Fact{"InfoFrame", "null", "none"}
                              : Fact{"InfoFrame", JsonString(gap.infoFrame), gap.infoFrame},
        Plain("SeekTable", Bool(gap.seekTable)),
    };
}

std::vector<Fact> WithGap(const TMp3DataInfo& info, const GaplessInfo* gap) {
    std::vector<Fact> facts = FileFacts(info);
    // With no gap, the list holds the file facts only, as for the one-argument InfoToJson and
    // InfoToText.
    if (gap != nullptr) {
        const std::vector<Fact> more = GapFacts(*gap);
        facts.insert(facts.end(), more.begin(), more.end());
    }
    return facts;
}

// The texts quoted and escaped in both forms, so trailing spaces and control bytes stay
// visible in the text too.
std::vector<Fact> TagFacts(const TId3v1Tag& tag) {
    using std::to_string;
    const TTagFieldTexts texts = TagFieldTexts(tag);
    return {
        Plain("Title", JsonString(texts.Title)),
        Plain("Artist", JsonString(texts.Artist)),
        Plain("Album", JsonString(texts.Album)),
        Plain("Year", JsonString(texts.Year)),
        Plain("Comment", JsonString(texts.Comment)),
        Plain("Track", to_string(tag.Track)),
        Plain("Genre", to_string(tag.Genre), " (" + GenreName(tag.Genre) + ")"),
    };
}

std::string JsonObject(const std::vector<Fact>& facts) {
    std::string json;
    // The first fact opens the object with '{'. Every list passed here starts with FileFacts or
    // TagFacts, so none is empty. Keys are written unescaped because they are the constants above.
    for (const Fact& fact : facts)
        json += (json.empty() ? "{\"" : ",\"") + std::string(fact.key) + "\":" + fact.json;
    return json + "}";
}

std::string TextLines(const std::vector<Fact>& facts, const std::string& indent) {
    std::string text;
    for (const Fact& fact : facts)
        text += indent + fact.key + ": " + fact.text + "\n";
    return text;
}

} // namespace

namespace {

std::string Json(const TMp3DataInfo& info, const GaplessInfo* gap) {
    std::vector<Fact> facts = WithGap(info, gap);
    // 128 is the size of an ID3v1 tag, so Id3Tag is read only when such a tag was found; otherwise
    // it is JSON null.
    const bool tagged = info.Id3v1Size == 128;
    // The text form is left empty because Text writes the Id3Tag line itself, with the tag's
    // fields indented under it.
    facts.push_back({"Id3Tag", tagged ? JsonObject(TagFacts(info.Id3Tag)) : "null", {}});
    return JsonObject(facts);
}

std::string Text(const TMp3DataInfo& info, const GaplessInfo* gap) {
    const std::string text = TextLines(WithGap(info, gap), "");
    if (info.Id3v1Size != 128)
        return text + "Id3Tag: none\n";
    return text + "Id3Tag:\n" + TextLines(TagFacts(info.Id3Tag), "  ");
}

} // namespace

std::string InfoToJson(const TMp3DataInfo& info) {
    return Json(info, nullptr);
}

std::string InfoToText(const TMp3DataInfo& info) {
    return Text(info, nullptr);
}

std::string InfoToJson(const TMp3DataInfo& info, const GaplessInfo& gap) {
    return Json(info, &gap);
}

std::string InfoToText(const TMp3DataInfo& info, const GaplessInfo& gap) {
    return Text(info, &gap);
}

TMp3DataInfo AnalyseWithFullLength(const std::string& fileName) {
    auto player = std::make_unique<LengthOnlyPlayer>();
    // The player is reached through this reference after ownership moves into engine, and it is
    // read only while engine is still in scope.
    const LengthOnlyPlayer& length = *player;
    TOrvoMP3 engine(std::move(player));
    engine.LoadFile(fileName);
    TMp3DataInfo info = engine.Info;
    // Duration is replaced only for an MP3; other files keep the engine's own value.
    if (info.IsMp3)
        info.Duration = length.FullLengthMs();
    return info;
}

GaplessInfo ReadGaplessInfo(const TMp3DataInfo& info) {
    // A file that is not MP3 gets an empty GaplessInfo without being opened again.
    if (!info.IsMp3)
        return {};
    SourceFile source(info.FileName);
    // Id3v2Size is widened to 64 bits before ZeroPad is added, giving the offset where the audio
    // begins after the ID3v2 tag and its zero padding.
    return ReadGaplessInfo(source, std::int64_t{info.Id3v2Size} + info.ZeroPad);
}

} // namespace snipora
