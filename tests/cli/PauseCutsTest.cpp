/*
 * Checks how pieces are cut at pauses. CuttingPlace turns a position within a pause into a sample.
 * ChoosePauseCuts picks cut places from the pauses inside a range, within a piece count and a
 * minimum piece length. SnapToPauses moves given split points onto nearby pauses, and TrimSilence
 * removes the pauses a piece starts or ends in. Every test builds its pause list by hand, so each
 * expected sample can be checked against the pause bounds.
 */
#include "cli/pieces/PauseCuts.h"

#include <gtest/gtest.h>

namespace {

using namespace snipora;

using snipora::Pause;
using Places = std::vector<std::int64_t>;

TEST(PauseCuts, CuttingPlaceRunsFromThePauseStartToItsEnd) {
    // A 300-sample pause from 1000 to 1300. A position of 0.25 gives 1000 + 0.25 × 300 = 1075, and
    // positions outside 0 to 1 are held to the pause's ends.
    const Pause pause{1000, 1300, -60.0};
    const std::pair<double, std::int64_t> cases[] = {{0.0, 1000},  {0.5, 1150},  {1.0, 1300},
                                                     {0.25, 1075}, {-1.0, 1000}, {2.0, 1300}};
    for (const auto& [position, place] : cases)
        EXPECT_EQ(CuttingPlace(pause, position), place) << position;
}

TEST(PauseCuts, PiecesComeOutAsEqualAsTheCountAndMinimumPieceLengthAllow) {
    // Two pauses touch the range's ends; the one at 800 is the longest, the one at 425 the
    // shortest inside.
    const std::vector<Pause> pauses = {
        {0, 50, -70}, {100, 200, -70}, {400, 450, -70}, {700, 900, -70}, {950, 1000, -70}};
    // As the cases use it, a choice holds a position within each pause, an optional piece count
    // and a minimum piece length.
    struct Case {
        const char* what;
        std::int64_t start, end;
        PauseCutChoice choice;
        Places cuts;
    };
    // The pause middles inside the range are 150, 425 and 800. For two pieces the middle is 500,
    // so 425 (75 away) beats 800. A minimum of 200 drops 150, which would leave a 150 piece, and
    // keeps 425 and 800 (pieces 425, 375, 200). A minimum of 300 also drops 800, whose last piece
    // of 200 would be too short.
    const Case cases[] = {
        {"every pause inside the range", 0, 1000, {}, {150, 425, 800}},
        {"two pieces: the pause nearest the middle, not the longest", 0, 1000, {0.5, 2, 0}, {425}},
        {"three pieces: the pair nearest the thirds", 0, 1000, {0.5, 3, 0}, {425, 800}},
        {"one piece", 0, 1000, {0.5, 1, 0}, {}},
        {"more pieces than pauses", 0, 1000, {0.5, 9, 0}, {150, 425, 800}},
        {"at the start of each pause", 0, 1000, {0.0, {}, 0}, {100, 400, 700}},
        {"at the end of each pause", 0, 1000, {1.0, {}, 0}, {200, 450, 900}},
        {"pieces of at least 200", 0, 1000, {0.5, {}, 200}, {425, 800}},
        {"pieces of at least 300", 0, 1000, {0.5, {}, 300}, {425}},
        {"a shorter range", 300, 1000, {}, {425, 800}},
        {"a range inside a pause", 120, 180, {}, {}},
        {"as many as fit, though a long pause lies between", 0, 1000, {0.5, {}, 300}, {425}},
        {"the count and the minimum together", 0, 1000, {0.5, 3, 300}, {425}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChoosePauseCuts(pauses, c.start, c.end, c.choice), c.cuts) << c.what;
}

TEST(PauseCuts, TheMinimumPieceLengthKeepsTheMostPiecesThatFit) {
    // Cutting at the long pause in the middle alone would leave room for no other cut.
    const std::vector<Pause> pauses = {{280, 320, -70}, {400, 600, -70}, {680, 720, -70}};
    // The pause middles are 300, 500 and 700. Cutting at 300 and 700 gives pieces of 300, 400 and
    // 300. A cut at 500 would leave halves where a second cut makes a 200 piece.
    EXPECT_EQ(ChoosePauseCuts(pauses, 0, 1000, {0.5, {}, 300}), (Places{300, 700}));
    EXPECT_EQ(ChoosePauseCuts(pauses, 0, 1000, {0.5, 9, 300}), (Places{300, 700}));
    // With a count of two, the single cut goes to the middle, 500, even though two cuts would fit.
    EXPECT_EQ(ChoosePauseCuts(pauses, 0, 1000, {0.5, 2, 300}), (Places{500}));
}

TEST(PauseCuts, ABooksPiecesStayNearTheirShareWhereverItsLongestPausesLie) {
    // Three hours at 44.1 kHz with a pause every 40 s or so; the longest pauses all lie in
    // the first quarter hour, where a ranking by length would put every cut.
    constexpr std::int64_t Rate = 44100;
    // 3 × 3600 × 44100 samples, so ten pieces of 18 minutes each.
    constexpr std::int64_t End = 3 * 3600 * Rate;
    std::vector<Pause> pauses;
    std::int64_t at = 10 * Rate;
    // Pauses lie 37 to 43 seconds apart, since i % 7 adds 0 to 6 seconds.
    for (int i = 0; at < End - 10 * Rate; ++i, at += (37 + i % 7) * Rate) {
        // Pauses in the first 15 minutes last 3 s. Later ones last 1 s plus 0 to 4 fiftieths of a
        // second, so length alone would favour the start.
        const std::int64_t length = at < 15 * 60 * Rate ? 3 * Rate : Rate + (i % 5) * Rate / 50;
        pauses.push_back({at, at + length, -60});
    }
    const Places cuts = ChoosePauseCuts(pauses, 0, End, {0.5, 10, 0});
    // A count of 10 asks for ten pieces, hence nine cuts.
    ASSERT_EQ(cuts.size(), 9u);
    std::int64_t before = 0;
    for (std::size_t i = 0; i <= cuts.size(); ++i) {
        const std::int64_t after = i < cuts.size() ? cuts[i] : End;
        // A tenth of three hours is 18 minutes; the pauses lie no more than 43 s apart.
        EXPECT_NEAR(static_cast<double>(after - before) / Rate, 18 * 60, 45) << "piece " << i + 1;
        before = after;
    }
}

TEST(PauseCuts, SplitPointsMoveToTheNearestPauseWithinTheWindow) {
    // The pause middles are 1100, 3200 and 3700.
    const std::vector<Pause> pauses = {{1000, 1200, -70}, {3000, 3400, -70}, {3600, 3800, -70}};
    struct Case {
        const char* what;
        Places points;
        std::int64_t window;
        double position;
        Places moved;
    };
    // 1050 is 50 from 1100, inside a window of 100. 1300 is exactly 200 from 1100, so it moves
    // only when the window is 200. 3450 is 250 from both 3200 and 3700, so the earlier wins. In
    // the neighbour case, 3210 cannot take 3200, already held by 3190, and 3700 lies outside 50,
    // so 3210 stays.
    const Case cases[] = {
        {"to the middle", {1050}, 100, 0.5, {1100}},
        {"to the start", {1050}, 100, 0.0, {1000}},
        {"none within the window", {1300}, 100, 0.5, {1300}},
        {"the window's edge counts", {1300}, 200, 0.5, {1100}},
        {"the nearer of two", {3500}, 300, 0.5, {3700}},
        {"the earlier of two as near", {3450}, 500, 0.5, {3200}},
        {"each its own pause", {3100, 3500}, 500, 0.5, {3200, 3700}},
        {"never two at one place", {3150, 3250}, 500, 0.5, {3200, 3700}},
        {"never past a neighbour", {3190, 3210}, 50, 0.5, {3200, 3210}},
        {"every point", {900, 2000, 3750}, 200, 0.5, {1100, 2000, 3700}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SnapToPauses(c.points, pauses, c.window, c.position), c.moved) << c.what;
    // With no pauses at all, every point stays where it is.
    EXPECT_EQ(SnapToPauses({500, 900}, {}, 1000, 0.5), (Places{500, 900}));
}

TEST(PauseCuts, TrimmingDropsThePausesAPieceBeginsOrEndsIn) {
    const std::vector<Pause> pauses = {{0, 100, -70}, {500, 600, -70}, {900, 1000, -70}};
    struct Case {
        SampleSpan piece;
        std::optional<std::pair<std::int64_t, std::int64_t>> trimmed;
    };
    // 50 to 550 starts in the pause ending at 100 and ends in the one starting at 500, so it
    // becomes 100 to 500. 600 to 900 only touches pause edges and is kept. A piece wholly inside a
    // pause yields nothing.
    const Case cases[] = {
        {{0, 1000}, {{100, 900}}},  {{50, 550}, {{100, 500}}},  {{200, 400}, {{200, 400}}},
        {{600, 900}, {{600, 900}}}, {{500, 600}, std::nullopt}, {{520, 580}, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<SampleSpan> trimmed = TrimSilence(c.piece, pauses);
        ASSERT_EQ(trimmed.has_value(), c.trimmed.has_value()) << c.piece.start;
        if (trimmed) {
            EXPECT_EQ(std::make_pair(trimmed->start, trimmed->end), *c.trimmed) << c.piece.start;
        }
    }
}

} // namespace
