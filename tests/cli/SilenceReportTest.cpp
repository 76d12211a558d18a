/*
 * Tests the silence report. SilencesToJson and SilencesToText format a given SilenceScan, while
 * ReportSilences scans real encoded files and answers with an exit status, text on standard output
 * and messages on standard error. A temporary folder shared by the suite holds one file with two
 * pauses and one with none. A last test feeds the pauses that FindSilences returns to
 * SnapToPauses.
 */
#include "cli/pieces/SilenceReport.h"
#include "cli/common/ExitStatus.h"
#include "cli/pieces/PauseCuts.h"
#include "decode/SilenceFinder.h"
#include "support/PausedSound.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <limits>
#include <sstream>

namespace {

using namespace snipora;

using snipora::CutPoint;

TEST(SilenceReport, ShowsEveryPauseInMillisecondsAndSamples) {
    SilenceQuery query;
    query.input = "talk \"one\".mp3";
    snipora::SilenceScan scan;
    scan.sampleRate = 44100;
    scan.startSample = 0;
    scan.endSample = 441000;
    // Samples become milliseconds at 44100 Hz: 44100 is 1000 ms, 110250 is 2500 ms, and 220501
    // rounds to 5000 ms. A level of minus infinity is written as null in JSON and as digital
    // silence in text, and -63.27 is shown to one decimal as -63.3.
    scan.pauses = {{44100, 110250, -std::numeric_limits<double>::infinity()},
                   {220501, 308700, -63.27}};
    // The quotes in the file name are escaped in JSON but written as they are in text. The
    // threshold and minimum length come from the query's defaults.
    EXPECT_EQ(SilencesToJson(query, scan),
              "{\"file\":\"talk \\\"one\\\".mp3\",\"sample_rate\":44100,\"start_sample\":0,"
              "\"end_sample\":441000,\"threshold_db\":-48.0,\"min_silence_ms\":1000,\"pauses\":["
              "{\"start_ms\":1000,\"end_ms\":2500,\"start_sample\":44100,\"end_sample\":110250,"
              "\"level_db\":null},"
              "{\"start_ms\":5000,\"end_ms\":7000,\"start_sample\":220501,\"end_sample\":308700,"
              "\"level_db\":-63.3}]}\n");
    EXPECT_EQ(SilencesToText(query, scan),
              "2 pause(s) below -48.0 dB for at least 1000 ms in talk \"one\".mp3 from "
              "000:00:00.000 to 000:00:10.000 (samples 0 to 441000 at 44100 Hz)\n"
              "000:00:01.000 - 000:00:02.500  1500 ms  samples 44100 to 110250  digital silence\n"
              "000:00:05.000 - 000:00:07.000  2000 ms  samples 220501 to 308700  -63.3 dB\n");
}

class SilenceReportRun : public testing::Test {
protected:
    static void SetUpTestSuite() {
        folder = new TempFolder;
        // The pauses run from 2 s to 3.5 s as digital silence and from 8.5 s to 9.8 s as noise at
        // -58 dB; the sound ends at 10.8 s.
        paused = EncodePassages(*folder, "paused.mp3",
                                {{Passage::Tone, 2.0, -6},
                                 {Passage::Silence, 1.5},
                                 {Passage::Tone, 5.0, -6},
                                 {Passage::Noise, 1.3, -58},
                                 {Passage::Tone, 1.0, -6}},
                                44100, 2, "-b 128");
        loud = EncodePassages(*folder, "loud.mp3", {{Passage::Tone, 3.0, -6}}, 44100, 1, "-b 64");
    }
    static void TearDownTestSuite() { delete folder; }

    // Both streams are emptied first so each call sees only its own output; the return value is
    // the exit status.
    int Run(const SilenceQuery& query) {
        out.str({});
        err.str({});
        return ReportSilences(query, out, err);
    }

    static TempFolder* folder;
    static std::string paused;
    static std::string loud;
    std::ostringstream out;
    std::ostringstream err;
};

TempFolder* SilenceReportRun::folder = nullptr;
std::string SilenceReportRun::paused;
std::string SilenceReportRun::loud;

TEST_F(SilenceReportRun, ExitStatusAndMessageSayWhatHappened) {
    struct Case {
        std::string file;
        CutPoint start;
        std::optional<CutPoint> end;
        int status;
        const char* said; // on standard error; nothing on standard output unless done
    };
    // 4 s to 8 s lies wholly within the 5 s tone, so it holds no pause. An empty range and a start
    // past 10.8 s are usage errors, and a file that cannot be opened is an I/O error.
    const Case cases[] = {
        {paused, {}, std::nullopt, ExitOk, ""},
        {loud, {}, std::nullopt, ExitFailed, "no pause below -48.0 dB for at least 1000 ms"},
        {paused, {4000, false}, CutPoint{8000, false}, ExitFailed, "no pause"},
        {WriteFile(*folder / "text.mp3", "not a sound"),
         {},
         std::nullopt,
         ExitFailed,
         "not an MP3 file"},
        {paused, {5000, false}, CutPoint{5000, false}, ExitUsage, "the range is empty"},
        {paused, {60000, false}, std::nullopt, ExitUsage, "past the end of the audio"},
        {*folder / "missing.mp3", {}, std::nullopt, ExitIoError, "missing.mp3"},
    };
    for (const Case& c : cases) {
        SilenceQuery query;
        query.input = c.file;
        query.start = c.start;
        query.end = c.end;
        EXPECT_EQ(Run(query), c.status) << c.file << " " << err.str();
        EXPECT_NE(err.str().find(c.said), std::string::npos) << err.str();
        EXPECT_EQ(out.str().empty(), c.status != ExitOk) << out.str();
    }
}

TEST_F(SilenceReportRun, JsonListsThePausesFound) {
    SilenceQuery query;
    query.input = paused;
    query.json = true;
    ASSERT_EQ(Run(query), ExitOk) << err.str();
    const std::string json = out.str();
    EXPECT_EQ(json.rfind("{\"file\":", 0), 0u) << json;
    // One brace opens the report and one opens each pause, so a count of 3 means both pauses were
    // listed.
    EXPECT_EQ(std::count(json.begin(), json.end(), '{'), 3) << json;
    // Each pause that FindSilences finds directly with default settings must appear in the report
    // with the same sample edges.
    for (const snipora::Pause& pause : snipora::FindSilences(paused, {}, std::nullopt, {}).pauses) {
        const std::string samples = "\"start_sample\":" + std::to_string(pause.startSample) +
                                    ",\"end_sample\":" + std::to_string(pause.endSample);
        EXPECT_NE(json.find(samples), std::string::npos) << json;
    }
}

// Split points taken from a list move into the pauses of a real file.
TEST_F(SilenceReportRun, SplitPointsMoveIntoTheFilesPauses) {
    const snipora::SilenceScan scan = snipora::FindSilences(paused, {}, std::nullopt, {});
    ASSERT_EQ(scan.pauses.size(), 2u);
    // Pauses from 2 s to 3.5 s and from 8.5 s to 9.8 s; a window of a second.
    const std::vector<std::int64_t> points = {2 * 44100, 6 * 44100, 10 * 44100};
    const std::vector<std::int64_t> moved = SnapToPauses(points, scan.pauses, 44100, 0.5);
    ASSERT_EQ(moved.size(), 3u);
    EXPECT_NEAR(moved[0], 121275, 576);
    EXPECT_EQ(moved[1], points[1]);
    EXPECT_NEAR(moved[2], 403515, 576);
}

} // namespace
