/*
 * Checks the four ways of making a piece list: at listed times, every fixed length, in a number of
 * equal parts, and from a cue sheet. Spans reads each piece back as sample ranges, and
 * ExpectCoversTheAudio checks that the pieces tile the whole audio without gaps or overlaps.
 * RefusalOf returns a UsageError's message, or "accepted", so each refusal test can search for an
 * expected phrase. The cue tests use one small sheet and change single fields to reach each
 * refusal.
 */
#include "cli/pieces/PieceList.h"

#include "cli/common/UsageError.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

using snipora::AudioLength;
using snipora::CueSheet;
using snipora::CueSheetError;
using snipora::CutPoint;
using snipora::Piece;
using snipora::PregapGoes;

using snipora::UsageError;

namespace {

// Eight seconds at 44100 Hz: 352800 samples.
constexpr AudioLength EightSeconds{8 * 44100, 44100};

// Each piece as [first sample, end sample), the last one ending at the end of the audio.
std::vector<std::pair<std::int64_t, std::int64_t>> Spans(const std::vector<Piece>& pieces,
                                                         AudioLength audio) {
    // A piece without an end runs to the last sample, so the final span ends at audio.samples.
    std::vector<std::pair<std::int64_t, std::int64_t>> spans;
    for (const Piece& piece : pieces)
        spans.emplace_back(piece.start.ToSample(audio.rate),
                           piece.end ? piece.end->ToSample(audio.rate) : audio.samples);
    return spans;
}

// Consecutive pieces meet and together cover the audio, so no sample is lost or doubled.
void ExpectCoversTheAudio(const std::vector<Piece>& pieces, AudioLength audio) {
    ASSERT_FALSE(pieces.empty());
    EXPECT_EQ(pieces.front().start.ToSample(audio.rate), 0);
    EXPECT_FALSE(pieces.back().end);
    for (std::size_t i = 0; i + 1 < pieces.size(); ++i) {
        ASSERT_TRUE(pieces[i].end);
        EXPECT_EQ(pieces[i].end->ToSample(audio.rate), pieces[i + 1].start.ToSample(audio.rate));
        EXPECT_LT(pieces[i].start.ToSample(audio.rate), pieces[i].end->ToSample(audio.rate));
    }
}

// Any other exception type passes through. "accepted" contains no expected phrase, so a call that
// should have been refused fails the search.
std::string RefusalOf(auto&& call) {
    try {
        call();
    } catch (const snipora::UsageError& error) {
        return error.what();
    }
    return "accepted";
}

TEST(PiecesAt, CutsAtEveryTimeOfTheList) {
    // As the expected spans show, "1.5" is read as seconds (66150 samples), "0:03" as minutes and
    // seconds (132300), and the bare whole number "6000" as milliseconds (264600).
    const auto pieces = snipora::PiecesAt("1.5,0:03,6000", EightSeconds);
    ExpectCoversTheAudio(pieces, EightSeconds);
    EXPECT_EQ(Spans(pieces, EightSeconds),
              (std::vector<std::pair<std::int64_t, std::int64_t>>{
                  {0, 66150}, {66150, 132300}, {132300, 264600}, {264600, 352800}}));
    // Times stay milliseconds, so each mode's planner applies its own rounding.
    EXPECT_FALSE(pieces[1].start.samples);
    // The start keeps 1500 milliseconds, not 66150 samples, since its samples flag is false.
    EXPECT_EQ(pieces[1].start.value, 1500);
}

struct Refusal {
    const char* given;
    const char* says;
};

TEST(PiecesAt, RefusesTimesOutOfOrderPastTheEndOrMakingAnEmptyPiece) {
    // The same time twice, or a time at or past 8 s, would make an empty or out-of-range piece.
    // The empty entries between or after commas are refused as times.
    const Refusal cases[] = {
        {"0:05,0:02", "\"0:02\" is not after the one before it, \"0:05\""},
        {"1.5,1.5", "\"1.5\" is not after the one before it"},
        {"0", "\"0\" is not after the start"},
        {"-5", "\"-5\" is not after the start"},
        {"8.000", "\"8.000\" is not before the end of the audio (0:00:08.000)"},
        {"9:00", "\"9:00\" is not before the end"},
        {"99999999999999999999", "time out of range"},
        {"1.0,,2.0", "not a time: \"\""},
        {"1,", "not a time: \"\""},
        {"", "not a time"},
        {"1smp", "not a time: \"1smp\""},
    };
    for (const Refusal& c : cases)
        EXPECT_NE(RefusalOf([&] { snipora::PiecesAt(c.given, EightSeconds); }).find(c.says),
                  std::string::npos)
            << c.given << ": " << RefusalOf([&] { snipora::PiecesAt(c.given, EightSeconds); });
}

TEST(PiecesAt, ReadsTheTimesFromAFileOneALine) {
    TempFolder folder;
    const std::string list =
        WriteFile(folder / "times.txt", "# chapters\n1.5\r\n\n  0:03  # two\n6000\n");
    EXPECT_EQ(Spans(snipora::PiecesAt("@" + list, EightSeconds), EightSeconds),
              Spans(snipora::PiecesAt("1.5,0:03,6000", EightSeconds), EightSeconds));
    const Refusal cases[] = {
        {"1\n0:05\n0:02\n", "times.txt line 3: split time \"0:02\" is not after"},
        {"1\n1,2\n", "times.txt line 2: not a time: \"1,2\""},
        {"# nothing\n\n", "holds no time"},
    };
    for (const Refusal& c : cases) {
        WriteFile(list, c.given);
        EXPECT_NE(RefusalOf([&] { snipora::PiecesAt("@" + list, EightSeconds); }).find(c.says),
                  std::string::npos)
            << c.given;
    }
    // A device or a pipe would fill the memory or wait forever; a list is a small file.
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0644), 0);
    // 2 << 20 is 2 MiB of comment characters, which is refused as too large without being read as
    // times.
    WriteFile(folder / "huge.txt", std::string(2 << 20, '#'));
    const std::pair<std::string, const char*> unreadable[] = {
        {folder / "missing.txt", "No such file"}, {"/dev/zero", "not a regular file"},
        {folder / "pipe", "not a regular file"},  {folder / ".", "not a regular file"},
        {folder / "huge.txt", "too large"},
    };
    for (const auto& [path, says] : unreadable) {
        const std::string refusal = RefusalOf([&] { snipora::PiecesAt("@" + path, EightSeconds); });
        EXPECT_NE(refusal.find("cannot read the list of split times"), std::string::npos) << path;
        EXPECT_NE(refusal.find(says), std::string::npos) << path << ": " << refusal;
    }
}

TEST(PiecesAt, NeedsAudio) {
    EXPECT_NE(RefusalOf([] {
                  // Zero samples at 44100 Hz counts as no audio, before any time is read.
                  snipora::PiecesAt("1", {0, 44100});
              }).find("no audio"),
              std::string::npos);
}

struct EveryCase {
    const char* length;
    std::vector<std::pair<std::int64_t, std::int64_t>> spans;
};

TEST(PiecesEvery, GivesTheLastPieceTheRest) {
    // "4.0" fills 8 s exactly, so no empty third piece follows. For "2999", T is 2.999 s: the
    // second boundary is 2 × 2.999 × 44100 = 264511.8, so 264511, not 2 × 132255 = 264510.
    // Boundaries come from k × T, so rounding errors do not build up.
    const EveryCase cases[] = {
        {"3.0", {{0, 132300}, {132300, 264600}, {264600, 352800}}},
        {"4.0", {{0, 176400}, {176400, 352800}}}, // no empty piece at the end
        {"8.0", {{0, 352800}}},
        {"2999", {{0, 132255}, {132255, 264511}, {264511, 352800}}}, // k x T, not k x 132255
        {"10:00", {{0, 352800}}},
        {"1000000000000", {{0, 352800}}},
    };
    for (const EveryCase& c : cases) {
        const auto pieces = snipora::PiecesEvery(c.length, EightSeconds);
        ExpectCoversTheAudio(pieces, EightSeconds);
        EXPECT_EQ(Spans(pieces, EightSeconds), c.spans) << c.length;
    }
}

TEST(PiecesEvery, RefusesALengthThatHoldsNoSample) {
    const Refusal cases[] = {{"0", "\"0\" is not after the start"},
                             {"-1", "is not after the start"},
                             {"x", "not a time"}};
    for (const Refusal& c : cases)
        EXPECT_NE(RefusalOf([&] { snipora::PiecesEvery(c.given, EightSeconds); }).find(c.says),
                  std::string::npos)
            << c.given;
    // One millisecond of 800 Hz audio is no whole sample.
    EXPECT_NE(RefusalOf([] {
                  // 8000 samples at 800 Hz: 1 ms is 0.8 of a sample, which rounds to none.
                  snipora::PiecesEvery("1", {8000, 800});
              }).find("holds no sample"),
              std::string::npos);
}

TEST(PiecesInParts, GivesPartsThatDifferByOneSampleAtMost) {
    // The third length checks counts beyond 32 bits. For 10 samples in 3 parts, each part has 3 or
    // 4 samples.
    const AudioLength lengths[] = {{10, 44100}, {352800, 44100}, {(1LL << 40) + 3, 48000}};
    for (const AudioLength& audio : lengths) {
        for (int parts : {1, 3, 7}) {
            const auto pieces = snipora::PiecesInParts(std::to_string(parts), audio);
            ASSERT_EQ(pieces.size(), static_cast<std::size_t>(parts));
            ExpectCoversTheAudio(pieces, audio);
            for (const auto& [start, end] : Spans(pieces, audio)) {
                EXPECT_GE(end - start, audio.samples / parts);
                EXPECT_LE(end - start, audio.samples / parts + 1);
            }
        }
    }
}

TEST(PiecesInParts, RefusesACountThatIsNoneOrLeavesAPartEmpty) {
    // A leading '+' is refused like a sign. 11 parts of 10 samples would leave at least one part
    // empty.
    const Refusal cases[] = {
        {"0", "not a number of parts: \"0\""}, {"-2", "not a number of parts"},
        {"+2", "not a number of parts"},       {"two", "not a number of parts"},
        {"", "not a number of parts"},         {"11", "\"11\" parts would leave some"},
    };
    for (const Refusal& c : cases)
        EXPECT_NE(RefusalOf([&] {
                      snipora::PiecesInParts(c.given, {10, 44100});
                  }).find(c.says),
                  std::string::npos)
            << c.given;
}

// Each track holds a number, a sheet line, an optional pregap and a start, both in frames of 1/75
// s (75 is 1 s, 225 is 3 s, 300 is 4 s), and its texts. The disc texts supply album, performer,
// songwriter, date and genre.
CueSheet Sheet() {
    CueSheet sheet;
    sheet.fileName = "a.mp3";
    sheet.disc = {"Album", "Band", "Writer", "2001", "Rock"};
    sheet.tracks.push_back({1, 3, std::nullopt, 75, {"One", "", "", "", ""}});
    sheet.tracks.push_back({2, 7, 150, 225, {"Two", "Guest", "Other", "2002", "Jazz"}});
    sheet.tracks.push_back({3, 11, std::nullopt, 300, {"Three", "", "", "", ""}});
    return sheet;
}

TEST(PiecesOfCue, StartsPiecesAtIndex01OrAtThePregap) {
    struct Case {
        PregapGoes pregap;
        std::vector<std::pair<std::int64_t, std::int64_t>> spans;
    };
    // Track 2's pregap starts at 150 frames, 2 s. With ToOwnTrack, piece 2 starts there. With
    // ToTrackBefore, it starts at its index, 3 s, and the pregap stays in piece 1. Track 1 starts
    // at sample 0 either way.
    const Case cases[] = {
        // The audio before track 1 goes to track 1: nothing of the source is lost.
        {PregapGoes::ToTrackBefore,
         {{0, 3 * 44100}, {3 * 44100, 4 * 44100}, {4 * 44100, 8 * 44100}}},
        {PregapGoes::ToOwnTrack, {{0, 2 * 44100}, {2 * 44100, 4 * 44100}, {4 * 44100, 8 * 44100}}},
    };
    for (const Case& c : cases) {
        const auto pieces = snipora::PiecesOfCue(Sheet(), EightSeconds, c.pregap);
        ExpectCoversTheAudio(pieces, EightSeconds);
        EXPECT_EQ(Spans(pieces, EightSeconds), c.spans);
        // Cue positions come out in samples, unlike the milliseconds that PiecesAt keeps.
        EXPECT_TRUE(pieces[1].start.samples);
    }
}

TEST(PiecesOfCue, TakesTrackTextsBeforeDiscTexts) {
    // Track 1 has only a title, so the other tags fall back to the disc. Track 2 brings its own,
    // and only the album comes from the disc.
    const auto pieces = snipora::PiecesOfCue(Sheet(), EightSeconds, PregapGoes::ToTrackBefore);
    const snipora::PieceTags& one = pieces[0].tags;
    EXPECT_EQ(one.title, "One");
    EXPECT_EQ(one.performer, "Band");
    EXPECT_EQ(one.songwriter, "Writer");
    EXPECT_EQ(one.album, "Album");
    EXPECT_EQ(one.date, "2001");
    EXPECT_EQ(one.genre, "Rock");
    const snipora::PieceTags& two = pieces[1].tags;
    EXPECT_EQ(two.title, "Two");
    EXPECT_EQ(two.performer, "Guest");
    EXPECT_EQ(two.songwriter, "Other");
    EXPECT_EQ(two.album, "Album");
    EXPECT_EQ(two.date, "2002");
    EXPECT_EQ(two.genre, "Jazz");
}

TEST(PiecesOfCue, RefusesTracksPastTheEndOrOutOfOrderWithTheirLine) {
    struct Case {
        const char* name;
        void (*change)(CueSheet&);
        PregapGoes pregap;
        int line;
        const char* says;
    };
    // 8 × 75 frames is the 8 s end itself. 225 equals track 2's start. A pregap of 75 frames
    // equals track 1's start, which counts only when the pregap begins its own track. Each error
    // reports the sheet line of the track at fault.
    const Case cases[] = {
        {"past the end", [](CueSheet& s) { s.tracks[2].startFrames = 8 * 75; },
         PregapGoes::ToTrackBefore, 11, "track 3 starts at 00:08:00, not before the end"},
        {"same start", [](CueSheet& s) { s.tracks[2].startFrames = 225; },
         PregapGoes::ToTrackBefore, 11, "not after track 2"},
        {"pregap before the track before", [](CueSheet& s) { s.tracks[1].pregapFrames = 75; },
         PregapGoes::ToOwnTrack, 7, "track 2 starts at 00:01:00, not after track 1"},
    };
    for (const Case& c : cases) {
        CueSheet sheet = Sheet();
        c.change(sheet);
        try {
            snipora::PiecesOfCue(sheet, EightSeconds, c.pregap);
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const CueSheetError& error) {
            EXPECT_EQ(error.Line(), c.line) << c.name;
            EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos)
                << c.name << ": " << error.what();
        }
    }
    // The same sheet fits when the pregap stays with the track before.
    CueSheet sheet = Sheet();
    // The 75-frame pregap no longer starts a piece, so track 2 starts at 3 s and the sheet is
    // accepted.
    sheet.tracks[1].pregapFrames = 75;
    EXPECT_EQ(snipora::PiecesOfCue(sheet, EightSeconds, PregapGoes::ToTrackBefore).size(), 3u);
}

} // namespace
