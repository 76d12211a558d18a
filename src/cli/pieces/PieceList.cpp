/*
 * Turns each way a split can be asked for (listed times, a fixed length, a count of equal parts, a
 * cue sheet) into a list of Pieces over one input's audio. Each first checks that there is audio,
 * converts its points to samples to check that they rise and lie before the end, and hands the
 * boundaries to Between. Between makes one more piece than there are boundaries. The second
 * CutPoint member is true for a point in samples and false for one in milliseconds: times keep
 * their milliseconds, while parts and cue tracks are given as samples. Bad input throws UsageError
 * or CueSheetError with a message that quotes the offending text.
 */
#include "cli/pieces/PieceList.h"

#include "base/IntegerText.h"
#include "cli/common/SplitOptions.h"
#include "cli/common/TimeArg.h"
#include "cli/common/UsageError.h"

#include <algorithm>
#include <cstdio>

namespace snipora {
namespace {

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// Formats as h:mm:ss.mmm with the milliseconds truncated: 90500 ms gives "0:01:30.500".
std::string LengthText(AudioLength audio) {
    const std::int64_t ms = audio.samples * 1000 / audio.rate;
    char text[48];
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld.%03lld",
                  static_cast<long long>(ms / 3600000), static_cast<long long>(ms / 60000 % 60),
                  static_cast<long long>(ms / 1000 % 60), static_cast<long long>(ms % 1000));
    return text;
}

// Every caller runs this first, so the divisions by rate that follow never see zero.
void RequireAudio(AudioLength audio) {
    if (audio.samples <= 0 || audio.rate <= 0)
        throw UsageError("the input holds no audio to split");
}

// Pieces that start at the given points; the first at the beginning, each ending where the
// next starts, the last at the end of the audio.
std::vector<Piece> Between(const std::vector<CutPoint>& boundaries) {
    std::vector<Piece> pieces;
    // The first piece always starts at sample 0.
    CutPoint start{0, true};
    for (const CutPoint& boundary : boundaries) {
        pieces.push_back({start, boundary, {}});
        start = boundary;
    }
    // The last piece has no end and runs to the end of the audio.
    pieces.push_back({start, std::nullopt, {}});
    return pieces;
}

// The sample a time in milliseconds names; times far past the end stay past it without
// overflowing.
std::int64_t SampleAt(std::int64_t ms, AudioLength audio) {
    // Caps the time at one second past the audio's length. For 10 s of audio, any time above 11000
    // ms converts as 11000, which still lands past the last sample and is refused as not before
    // the end, and ToSample never gets a huge value.
    const std::int64_t beyondEnd = audio.samples * 1000 / audio.rate + 1000;
    return CutPoint{std::min(ms, beyondEnd), false}.ToSample(audio.rate);
}

std::int64_t ParsePositiveTime(std::string_view text, const char* what) {
    const std::int64_t ms = ParseTimeArg(text);
    if (ms <= 0)
        throw UsageError(std::string(what) + " " + Quoted(text) + " is not after the start");
    return ms;
}

} // namespace

std::vector<Piece> PiecesAt(std::string_view times, AudioLength audio) {
    RequireAudio(audio);
    std::vector<CutPoint> boundaries;
    // Starting at 0 means a first time that falls on sample 0 is refused as not after the start.
    std::int64_t previousSample = 0;
    std::string_view previousText;
    for (const SplitTime& time : SplitTimes(times)) {
        const std::string_view text = time.text;
        try {
            const std::int64_t ms = ParseTimeArg(text);
            const std::int64_t sample = SampleAt(ms, audio);
            // Comparing samples rather than milliseconds also refuses two different times that
            // round to the same sample.
            if (ms < 0 || sample <= previousSample)
                throw UsageError("split time " + Quoted(text) +
                                 (previousText.empty() ? std::string(" is not after the start")
                                                       : " is not after the one before it, " +
                                                             Quoted(previousText)));
            if (sample >= audio.samples)
                throw UsageError("split time " + Quoted(text) +
                                 " is not before the end of the audio (" + LengthText(audio) + ")");
            // The point is kept in milliseconds, not as the sample just checked.
            boundaries.push_back({ms, false});
            previousSample = sample;
            previousText = text;
        } catch (const UsageError& error) {
            // When where is set, it names the source of the time and prefixes the message;
            // otherwise the error is rethrown unchanged.
            if (time.where.empty())
                throw;
            throw UsageError(time.where + ": " + error.what());
        }
    }
    return Between(boundaries);
}

std::vector<Piece> PiecesEvery(std::string_view length, AudioLength audio) {
    RequireAudio(audio);
    const std::int64_t ms = ParsePositiveTime(length, "piece length");
    // A length shorter than one sample is refused here, before the loop below, which steps by ms
    // until it reaches the end.
    if (SampleAt(ms, audio) == 0)
        throw UsageError("piece length " + Quoted(length) + " holds no sample");
    std::vector<CutPoint> boundaries;
    // With 10 s of audio and a 3000 ms length, the boundaries fall at 3000, 6000 and 9000, giving
    // four pieces, the last 1 s long.
    for (std::int64_t at = ms; SampleAt(at, audio) < audio.samples; at += ms)
        boundaries.push_back({at, false});
    return Between(boundaries);
}

std::vector<Piece> PiecesInParts(std::string_view count, AudioLength audio) {
    RequireAudio(audio);
    const std::optional<std::int64_t> parts = ReadInteger(count);
    // A leading '+' is refused even if ReadInteger would read it.
    if (!parts || *parts < 1 || count.starts_with('+'))
        throw UsageError("not a number of parts: " + Quoted(count) + " (give 1 or more)");
    // More parts than samples would leave some pieces without a sample.
    if (*parts > audio.samples)
        throw UsageError(Quoted(count) + " parts would leave some without a sample");
    std::vector<CutPoint> boundaries;
    for (std::int64_t k = 1; k < *parts; ++k) {
        // k x samples / parts without overflow for any length a file can have.
        const std::int64_t sample =
            audio.samples / *parts * k + audio.samples % *parts * k / *parts;
        boundaries.push_back({sample, true});
    }
    return Between(boundaries);
}

std::vector<Piece> PiecesOfCue(const CueSheet& sheet, AudioLength audio, PregapGoes pregap) {
    RequireAudio(audio);
    if (sheet.tracks.empty())
        throw CueSheetError(sheet.name, 0, "it holds no TRACK");
    std::vector<CutPoint> boundaries;
    std::int64_t previousSample = 0;
    for (std::size_t i = 0; i < sheet.tracks.size(); ++i) {
        const CueTrack& track = sheet.tracks[i];
        // With ToOwnTrack and a pregap, the track begins at its pregap, so the gap goes to that
        // track rather than to the one before it.
        const long frames = pregap == PregapGoes::ToOwnTrack && track.pregapFrames
                                ? *track.pregapFrames
                                : track.startFrames;
        const std::int64_t sample = CdFramesToSamples(frames, audio.rate);
        const std::string which =
            "track " + std::to_string(track.number) + " starts at " + CueTimeText(frames);
        if (sample >= audio.samples)
            throw CueSheetError(sheet.name, track.line,
                                which + ", not before the end of the audio (" + LengthText(audio) +
                                    ")");
        // Each track must start strictly after the one before it.
        if (i > 0 && sample <= previousSample)
            throw CueSheetError(sheet.name, track.line,
                                which + ", not after track " +
                                    std::to_string(sheet.tracks[i - 1].number) + " starts");
        // The first track's start is no boundary: the first piece always begins at sample 0, so
        // any audio before track one belongs to it.
        if (i > 0)
            boundaries.push_back({sample, true});
        previousSample = sample;
    }
    std::vector<Piece> pieces = Between(boundaries);
    // There are as many pieces as tracks, since every track after the first adds one boundary.
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const CueTexts& track = sheet.tracks[i].texts;
        auto either = [](const std::string& own, const std::string& disc) {
            return own.empty() ? disc : own;
        };
        // A track's own text wins over the disc's, except the album, which is always the disc
        // title.
        pieces[i].tags = {track.title,
                          either(track.performer, sheet.disc.performer),
                          either(track.songwriter, sheet.disc.songwriter),
                          sheet.disc.title,
                          either(track.date, sheet.disc.date),
                          either(track.genre, sheet.disc.genre)};
        // The track number is the sheet's own, not the piece's position.
        pieces[i].track = sheet.tracks[i].number;
    }
    return pieces;
}

} // namespace snipora
