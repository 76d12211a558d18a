/*
 * Tests that PiecesAtPauses cuts an encoded sound into pieces at its pauses, and that SnapPieces
 * moves given boundaries into nearby pauses. A temporary folder shared by the suite holds four MP3
 * files, encoded once from passages of tone, noise and silence. Expected edges can therefore be
 * written in seconds and compared in samples within one granule. Each case runs the real decoding
 * path on those files with its own PauseSplit settings, range or snap window. It then checks the
 * pieces, boundaries or error messages that come back.
 */
#include "cli/pieces/PiecesAtPauses.h"

#include "cli/common/UsageError.h"
#include "support/PausedSound.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

using snipora::CutPoint;
using snipora::NoPauseToSplitAt;
using snipora::PauseSplit;
using snipora::Piece;
using snipora::PiecesAtPauses;
using snipora::SnappedPieces;
using snipora::SnapPieces;
using snipora::UsageError;

namespace {

// Pauses of 1.5 s from 2 s, 2.5 s from 6.5 s and 1.2 s from 11 s; the sound ends at 13.2 s.
const std::vector<Passage> Concert = {
    {Passage::Tone, 2.0, -6}, {Passage::Silence, 1.5},  {Passage::Noise, 3.0, -12},
    {Passage::Silence, 2.5},  {Passage::Tone, 2.0, -6}, {Passage::Silence, 1.2},
    {Passage::Tone, 1.0, -6},
};
// 13.2 s is the sum of Concert's passage lengths, 2 + 1.5 + 3 + 2.5 + 2 + 1.2 + 1, which at 44100
// Hz is 582120 samples.
constexpr double SoundEnd = 13.2;
// Edges lie within one granule of where sox put them.
constexpr std::int64_t Granule = 576;

// A piece as seconds of the sound; no end: to the end of the audio.
struct Span {
    double start;
    std::optional<double> end;
};

class PiecesAtPausesTest : public testing::Test {
protected:
    // The files are made once for the whole suite and kept as static paths. stereo is 44.1 kHz
    // CBR, and monoVbr holds the same passages at 22.05 kHz VBR. loud is a tone with no pause at
    // all, and fadingOut is a tone whose only pause runs to the end of the sound.
    static void SetUpTestSuite() {
        folder = new TempFolder;
        stereo = EncodePassages(*folder, "stereo.mp3", Concert, 44100, 2, "-b 128");
        monoVbr = EncodePassages(*folder, "mono.mp3", Concert, 22050, 1, "-V 4");
        loud = EncodePassages(*folder, "loud.mp3", {{Passage::Tone, 3.0, -6}}, 44100, 1, "-b 64");
        fadingOut =
            EncodePassages(*folder, "fading.mp3",
                           {{Passage::Tone, 2.0, -6}, {Passage::Silence, 1.5}}, 44100, 1, "-b 64");
    }
    // Deleting the folder removes the encoded files, so it runs only once, after every test of the
    // suite.
    static void TearDownTestSuite() { delete folder; }

    // Each wanted span is converted from seconds to samples at rate before comparing. For example,
    // 2.75 s at 44100 Hz is 121275 samples, so a start between 120699 and 121851 passes.
    static void ExpectPieces(const std::vector<Piece>& pieces, const std::vector<Span>& wanted,
                             int rate, const std::string& what) {
        ASSERT_EQ(pieces.size(), wanted.size()) << what;
        const auto sample = [rate](double seconds) { return std::llround(seconds * rate); };
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            // Every start must come back counted in samples, not milliseconds, before its value
            // can be compared as a sample index.
            ASSERT_TRUE(pieces[i].start.samples) << what;
            EXPECT_NEAR(pieces[i].start.value, sample(wanted[i].start), Granule)
                << what << ", piece " << i;
            // A piece without an end runs to the end of the audio, so whether an end is present is
            // checked before its value is.
            ASSERT_EQ(pieces[i].end.has_value(), wanted[i].end.has_value())
                << what << ", piece " << i;
            if (wanted[i].end) {
                EXPECT_NEAR(pieces[i].end->value, sample(*wanted[i].end), Granule)
                    << what << ", piece " << i;
            }
        }
    }

    static TempFolder* folder;
    static std::string stereo, monoVbr, loud, fadingOut;
};

// The suite's static members are defined here; folder stays null until SetUpTestSuite runs.
TempFolder* PiecesAtPausesTest::folder = nullptr;
std::string PiecesAtPausesTest::stereo, PiecesAtPausesTest::monoVbr, PiecesAtPausesTest::loud,
    PiecesAtPausesTest::fadingOut;

TEST_F(PiecesAtPausesTest, CutsThePausesAsAsked) {
    // Builds a PauseSplit from its defaults with one field changed, so each case names only what
    // differs from the default split.
    auto with = [](auto change) {
        PauseSplit split;
        change(split);
        return split;
    };
    struct Case {
        const char* what;
        PauseSplit split;
        CutPoint start;
        std::optional<CutPoint> end;
        std::vector<Span> pieces;
    };
    // With the defaults, each cut falls in the middle of its pause: (2 + 3.5) / 2 = 2.75 s, (6.5 +
    // 9) / 2 = 7.75 s and (11 + 12.2) / 2 = 11.6 s. For two pieces, the middle of 13.2 s is 6.6 s,
    // and 7.75 is the nearest cut. For three pieces, the thirds at 4.4 s and 8.8 s pick 2.75 and
    // 7.75.
    const Case cases[] = {
        {"in the middle of every pause",
         {},
         {},
         std::nullopt,
         {{0, 2.75}, {2.75, 7.75}, {7.75, 11.6}, {11.6, std::nullopt}}},
        {"at their starts",
         with([](PauseSplit& s) { s.position = 0; }),
         {},
         std::nullopt,
         {{0, 2.0}, {2.0, 6.5}, {6.5, 11.0}, {11.0, std::nullopt}}},
        {"at their ends",
         with([](PauseSplit& s) { s.position = 1; }),
         {},
         std::nullopt,
         {{0, 3.5}, {3.5, 9.0}, {9.0, 12.2}, {12.2, std::nullopt}}},
        {"two pieces: the pause nearest the middle",
         with([](PauseSplit& s) { s.pieces = 2; }),
         {},
         std::nullopt,
         {{0, 7.75}, {7.75, std::nullopt}}},
        {"three pieces: the two nearest the thirds",
         with([](PauseSplit& s) { s.pieces = 3; }),
         {},
         std::nullopt,
         {{0, 2.75}, {2.75, 7.75}, {7.75, std::nullopt}}},
        {"one piece",
         with([](PauseSplit& s) { s.pieces = 1; }),
         {},
         std::nullopt,
         {{0, std::nullopt}}},
        {"pieces of 3 s at least",
         with([](PauseSplit& s) {
             // The false flag makes 3000 milliseconds. A cut at 2.75 s would leave a first piece
             // under 3 s, and one at 11.6 s a last piece of 1.6 s, so only 7.75 s is kept.
             s.minPieceLength = {3000, false};
         }),
         {},
         std::nullopt,
         {{0, 7.75}, {7.75, std::nullopt}}},
        {"silence trimmed off",
         with([](PauseSplit& s) { s.trimSilence = true; }),
         {},
         std::nullopt,
         {{0, 2.0}, {3.5, 6.5}, {9.0, 11.0}, {12.2, std::nullopt}}},
        // The range leaves less than a second of the first and last pause: no pauses then.
        {"a range", {}, {3000, false}, CutPoint{11800, false}, {{3.0, 7.75}, {7.75, 11.8}}},
        {"a range in samples",
         {},
         {132300, true},
         std::nullopt,
         {{3.0, 7.75}, {7.75, 11.6}, {11.6, std::nullopt}}},
        {"a range trimmed",
         with([](PauseSplit& s) { s.trimSilence = true; }),
         {3000, false},
         CutPoint{11800, false},
         {{3.0, 6.5}, {9.0, 11.8}}},
        // A pause at an end of the range is never cut, as that would leave a piece of silence.
        {"a range ending in a pause",
         {},
         {0, false},
         CutPoint{12100, false},
         {{0, 2.75}, {2.75, 7.75}, {7.75, 12.1}}},
    };
    // With trimSilence, each piece runs from the end of one pause to the start of the next: 0–2,
    // 3.5–6.5, 9–11, and 12.2 s to the end. A range start inside a pause too short to count, such
    // as 3 s, is kept as it is. The range in samples, 132300 = 3 × 44100, has no end, so the last
    // pause lies wholly inside it and 11.6 s is cut too.
    for (const Case& c : cases)
        ExpectPieces(PiecesAtPauses(stereo, c.start, c.end, c.split), c.pieces, 44100, c.what);
    // The mono VBR file at half the rate must give the same cuts, compared in its own 22050 Hz
    // samples.
    ExpectPieces(PiecesAtPauses(monoVbr, {}, std::nullopt, {}),
                 {{0, 2.75}, {2.75, 7.75}, {7.75, 11.6}, {11.6, std::nullopt}}, 22050,
                 "22.05 kHz mono VBR");
}

// Both settings are refused as usage errors. One asks for no pieces at all. The other gives a
// position of 1.5, outside the 0 to 1 span that the positions in the other cases take within a
// pause.
TEST_F(PiecesAtPausesTest, RefusesWhatCannotBeSplit) {
    PauseSplit none;
    none.pieces = 0;
    PauseSplit past;
    past.position = 1.5;
    EXPECT_THROW(PiecesAtPauses(stereo, {}, std::nullopt, none), UsageError);
    EXPECT_THROW(PiecesAtPauses(stereo, {}, std::nullopt, past), UsageError);
    struct Case {
        std::string file;
        PauseSplit split;
        std::optional<CutPoint> end;
        const char* message;
    };
    PauseSplit long_pieces;
    long_pieces.minPieceLength = {10000, false};
    PauseSplit trimmed;
    trimmed.trimSilence = true;
    // fadingOut's only pause runs to the end of the sound, and a pause at an end is never cut, so
    // there is nothing to cut at, trimmed or not. With a 10 s minimum, any cut of 13.2 s leaves
    // one piece of at most 6.6 s.
    const Case cases[] = {
        {loud, {}, std::nullopt, "no pause below -48.0 dB for at least 1000 ms"},
        {fadingOut, {}, std::nullopt, "none to cut at"},
        {stereo, long_pieces, std::nullopt, "none to cut at"},
        {fadingOut, trimmed, std::nullopt, "none to cut at"},
    };
    // Only NoPauseToSplitAt is caught here. A UsageError or any other exception escapes and fails
    // the test, and so does a call that returns normally.
    for (const Case& c : cases) {
        try {
            PiecesAtPauses(c.file, {}, c.end, c.split);
            ADD_FAILURE() << c.file << " was split";
        } catch (const NoPauseToSplitAt& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
    // Nothing but a pause in the range: no piece with sound is left once it is trimmed off.
    trimmed.pieces = 1;
    try {
        // 6.7 s to 8.8 s lies inside the pause from 6.5 s to 9 s and lasts 2.1 s, so the whole
        // range counts as one pause. With silence trimmed, no sound remains for the one piece
        // asked for.
        PiecesAtPauses(stereo, {6700, false}, CutPoint{8800, false}, trimmed);
        ADD_FAILURE() << "a range of silence was split";
    } catch (const NoPauseToSplitAt& error) {
        EXPECT_NE(std::string(error.what()).find("nothing but silence"), std::string::npos)
            << error.what();
    }
}

TEST_F(PiecesAtPausesTest, SnapMovesBoundariesIntoTheNearestPauseWithinTheWindow) {
    // The audio length, 13.2 s × 44100 = 582120 samples, lets PiecesAt place millisecond points at
    // the stereo file's rate.
    const snipora::AudioLength audio{std::llround(SoundEnd * 44100), 44100};
    struct Case {
        const char* what;
        const char* list;
        CutPoint window;
        std::vector<double> boundaries; // where each one ends up
    };
    // In these cases a point moves to a pause's cut point only when that cut point lies within the
    // window. With a 1 s window, 7000 goes to 7.75 s, 0.75 s away, while 1500 stays because 2.75 s
    // is 1.25 s off, even though that pause starts at 2 s. With a 2 s window, 10500 reaches 11.6
    // s. Of 7200 and 8600, 7.75 s is 0.55 s from the first and 0.85 s from the second, so only the
    // first moves.
    const Case cases[] = {
        {"a pause within the window", "7000", {1000, false}, {7.75}},
        {"none within it", "1500,10000", {1000, false}, {1.5, 10.0}},
        {"a wider window", "1500,7000,10500", {2000, false}, {2.75, 7.75, 11.6}},
        {"a window in samples", "1500,7000", {44100, true}, {1.5, 7.75}},
        // The pause goes to the nearer of two points; the other one stays.
        {"one pause, two points", "7200,8600", {2000, false}, {7.75, 8.6}},
        {"no window", "7000", {0, false}, {7.0}},
    };
    for (const Case& c : cases) {
        const std::vector<Piece> pieces = snipora::PiecesAt(c.list, audio);
        const SnappedPieces snapped = SnapPieces(pieces, stereo, c.window);
        ASSERT_EQ(snapped.sampleRate, 44100) << c.what;
        ASSERT_EQ(snapped.boundaries.size(), c.boundaries.size()) << c.what;
        ASSERT_EQ(snapped.pieces.size(), pieces.size()) << c.what;
        for (std::size_t i = 0; i < c.boundaries.size(); ++i) {
            const snipora::SnappedBoundary& b = snapped.boundaries[i];
            // Boundary i lies between pieces i and i + 1, so it names the later piece, and from is
            // that piece's start in samples before snapping.
            EXPECT_EQ(b.piece, i + 1) << c.what;
            EXPECT_EQ(b.from, pieces[i + 1].start.ToSample(44100)) << c.what;
            EXPECT_NEAR(b.to, std::llround(c.boundaries[i] * 44100), Granule) << c.what;
            // The piece before ends where the next now starts.
            EXPECT_EQ(snapped.pieces[i].end->ToSample(44100), b.to) << c.what;
            EXPECT_EQ(snapped.pieces[i + 1].start.ToSample(44100), b.to) << c.what;
            // A boundary that does not move keeps its millisecond or sample form rather than being
            // rewritten in samples.
            if (!b.Moved()) {
                EXPECT_EQ(snapped.pieces[i + 1].start.samples, pieces[i + 1].start.samples)
                    << c.what << ": a point that stays keeps its form";
            }
        }
        EXPECT_EQ(snapped.pieces.front().start.value, 0) << c.what;
        EXPECT_FALSE(snapped.pieces.back().end) << c.what;
    }
}

// loud has no pause, so neither point moves even with a 5 s window. A single whole piece has no
// boundary at all, and a negative window is a usage error.
TEST_F(PiecesAtPausesTest, SnapLeavesEverythingWithoutAPauseOrABoundary) {
    const snipora::AudioLength audio{3 * 44100, 44100};
    const std::vector<Piece> pieces = snipora::PiecesAt("1000,2000", audio);
    const SnappedPieces unmoved = SnapPieces(pieces, loud, {5000, false});
    ASSERT_EQ(unmoved.boundaries.size(), 2u);
    for (const snipora::SnappedBoundary& b : unmoved.boundaries)
        EXPECT_FALSE(b.Moved()) << b.from;
    EXPECT_TRUE(SnapPieces({Piece{}}, stereo, {5000, false}).boundaries.empty());
    EXPECT_THROW(SnapPieces(pieces, loud, {-1, false}), UsageError);
}

// A window reaching past the ends of the audio never moves a boundary onto them.
TEST_F(PiecesAtPausesTest, SnapKeepsEveryPieceAtLeastASample) {
    // The audio is 3.5 s, or 154350 samples, and fadingOut's only pause runs from 2 s to that end.
    // The 60 s window reaches past both ends of the audio.
    const snipora::AudioLength audio{std::llround(3.5 * 44100), 44100};
    const std::vector<Piece> pieces = snipora::PiecesAt("3000", audio);
    const SnappedPieces snapped = SnapPieces(pieces, fadingOut, {60000, false}, {}, 1.0);
    ASSERT_EQ(snapped.boundaries.size(), 1u);
    // The boundary must stay more than a granule before the last sample, so the last piece is not
    // left empty.
    EXPECT_LT(snapped.boundaries[0].to, std::llround(3.5 * 44100) - Granule);
}

} // namespace
