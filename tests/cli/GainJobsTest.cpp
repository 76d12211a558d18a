/*
 * Drives RunGainJob directly with GainJob settings and checks what it prints, the status it
 * returns and what it leaves in temporary copies of fixtures. RunJob captures both output streams,
 * and Figures measures a file's loudness afresh. UndoRecorded reads the MP3GAIN_UNDO item from a
 * trailing APE tag, which tells a test which whole-step gain a job applied.
 */
#include "cli/pieces/GainJobs.h"
#include "cli/common/ExitStatus.h"
#include "decode/LoudnessMeter.h"
#include "engine/ApeTag.h"
#include "engine/FrameEdit.h"
#include "support/RealFiles.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>

using namespace snipora;

namespace {

struct JobRun {
    int status;
    std::string out;
    std::string err;
};

JobRun RunJob(const GainJob& job) {
    std::ostringstream out, err;
    const int status = RunGainJob(job, out, err);
    return {status, out.str(), err.str()};
}

std::string Copy(const TempFolder& dir, const char* fixture, const std::string& name) {
    std::filesystem::copy_file(Fixture(fixture), dir / name);
    return dir / name;
}

LoudnessFigures Figures(const std::string& file) {
    SourceFile source(file);
    return MeasureLoudness(source)->Figures();
}

// Returns an empty string when there is no trailing APE tag or the tag has no undo item, so an
// untouched file reads as empty.
std::string UndoRecorded(const std::string& file) {
    SourceFile source(file);
    const std::optional<ApeTag> tag = ReadTrailingApeTag(source);
    const ApeItem* item = tag ? tag->Find("MP3GAIN_UNDO") : nullptr;
    return item ? item->value : std::string{};
}

} // namespace

TEST(GainJobs, ReportsEachFileAndTheAlbumAsTextAndJson) {
    GainJob job;
    job.files = {Fixture("lame-cbr-stereo-44k.mp3"), Fixture("lame-cbr-mono-44k.mp3")};
    const JobRun text = RunJob(job);
    EXPECT_EQ(text.status, ExitOk) << text.err;
    EXPECT_NE(text.out.find("lame-cbr-stereo-44k.mp3: "), std::string::npos) << text.out;
    EXPECT_NE(text.out.find(" LUFS, range "), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("\nalbum: "), std::string::npos) << text.out;

    job.json = true;
    const JobRun json = RunJob(job);
    EXPECT_EQ(json.status, ExitOk);
    // rfind from position 0 can only match at the start, so this checks that the JSON opens with
    // the files array.
    EXPECT_EQ(json.out.rfind("{\"files\":[{\"file\":", 0), 0u) << json.out;
    EXPECT_NE(json.out.find("\"true_peak_dbtp\":"), std::string::npos) << json.out;
    EXPECT_NE(json.out.find(",\"album\":{\"integrated_lufs\":"), std::string::npos) << json.out;
}

TEST(GainJobs, AFileThatFailsIsSaidAndTheOthersAreStillDone) {
    TempFolder dir;
    const std::string good = Copy(dir, "lame-cbr-stereo-44k.mp3", "good.mp3");
    const std::string layer2 = Copy(dir, "twolame-layer2-48k.mp2", "layer2.mp2");
    GainJob job;
    job.kind = GainJob::Kind::Gain;
    job.gainDb = 3.0;
    // The two failing files come before good.mp3 in the list, so an undo item on good.mp3 shows
    // the job carried on past them.
    job.files = {dir / "missing.mp3", layer2, good};
    const JobRun run = RunJob(job);
    // A file that cannot be read is an input fault, the gravest here.
    EXPECT_EQ(run.status, ExitIoError);
    EXPECT_NE(run.err.find("missing.mp3"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("layer2.mp2: not written: it holds Layer I or II audio"),
              std::string::npos)
        << run.err;
    // A +3 dB gain is 3.0 / 1.505 ≈ 1.99, which rounds to 2 steps. The undo item records the
    // opposite, -2 for each channel.
    EXPECT_EQ(UndoRecorded(good), "-002,-002,N");
}

TEST(GainJobs, AGainIsRoundedToWholeStepsAndTheRestIsSaid) {
    TempFolder dir;
    const std::string file = Copy(dir, "lame-cbr-stereo-44k.mp3", "a.mp3");
    std::filesystem::create_directory(dir / "out");
    GainJob job;
    job.kind = GainJob::Kind::Gain;
    job.gainDb = -3.5;
    job.outDir = dir / "out";
    job.files = {file};
    const JobRun run = RunJob(job);
    EXPECT_EQ(run.status, ExitOk) << run.err;
    // -3.5 / 1.505 ≈ -2.33 rounds to -2 steps, which is -3.01 dB and leaves -0.49 dB of the
    // request unapplied.
    EXPECT_NE(run.out.find("gain -3.01 dB (-2 steps), -0.49 dB of the change asked not applied"),
              std::string::npos)
        << run.out;
    // The copy is changed; the file named is not.
    EXPECT_EQ(UndoRecorded(dir / "out/a.mp3"), "+002,+002,N");
    EXPECT_EQ(ReadText(file), ReadText(Fixture("lame-cbr-stereo-44k.mp3")));

    GainJob undo;
    undo.kind = GainJob::Kind::Undo;
    undo.files = {dir / "out/a.mp3"};
    EXPECT_EQ(RunJob(undo).status, ExitOk);
    // Undoing the copy brings it back byte for byte to the untouched input, so neither the gain
    // nor its undo record leaves anything behind.
    EXPECT_EQ(ReadText(dir / "out/a.mp3"), ReadText(file));
}

TEST(GainJobs, NormalizingReachesTheTargetWithoutClippingUnlessAllowed) {
    TempFolder dir;
    const std::string file = Copy(dir, "lame-cbr-stereo-44k.mp3", "a.mp3");
    const LoudnessFigures before = Figures(file);
    // One gain step is a quarter power of two in amplitude, about 1.505 dB, so a target can only
    // be met to within half of that.
    const double stepDb = 20 * std::log10(std::pow(2.0, 0.25));
    // A target so high that reaching it would take the peak past full scale.
    const double target = before.integrated - 20 * std::log10(before.truePeak) + 6.0;
    struct Case {
        bool allowClipping;
        bool clips;
    };
    // For a file at -14 LUFS with a true peak of 0.5 (-6.02 dBTP), the target is -14 + 6.02 + 6 =
    // -1.98 LUFS, a 12 dB rise. When clipping is held back the peak must stay at or below 1.0 and
    // the output says so; when it is allowed the peak passes 1.0.
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        const std::string work = dir / (c.allowClipping ? "allowed.mp3" : "held.mp3");
        std::filesystem::copy_file(file, work);
        GainJob job;
        job.kind = GainJob::Kind::Normalize;
        job.targetLufs = target;
        job.allowClipping = c.allowClipping;
        job.files = {work};
        const JobRun run = RunJob(job);
        EXPECT_EQ(run.status, ExitOk) << run.err;
        const LoudnessFigures after = Figures(work);
        EXPECT_EQ(after.truePeak > 1.0, c.clips) << run.out;
        EXPECT_EQ(run.out.find("does not clip") != std::string::npos, !c.allowClipping) << run.out;
        if (c.allowClipping) {
            // The tolerance is half a step, about 0.75 dB, plus 0.05 dB of slack.
            EXPECT_NEAR(after.integrated, target, stepDb / 2 + 0.05);
        }
    }

    // A reachable target is met to within half a step.
    const std::string plain = dir / "plain.mp3";
    std::filesystem::copy_file(file, plain);
    GainJob job;
    job.kind = GainJob::Kind::Normalize;
    job.targetLufs = before.integrated - 4.0;
    job.files = {plain};
    ASSERT_EQ(RunJob(job).status, ExitOk);
    EXPECT_NEAR(Figures(plain).integrated, job.targetLufs, stepDb / 2 + 0.05);
}

TEST(GainJobs, AnAlbumGetsOneGainForAllItsFiles) {
    TempFolder dir;
    GainJob job;
    job.kind = GainJob::Kind::Normalize;
    job.album = true;
    job.targetLufs = -30.0;
    job.files = {Copy(dir, "lame-cbr-stereo-44k.mp3", "a.mp3"),
                 Copy(dir, "ffmpeg-cbr-stereo-44k.mp3", "b.mp3")};
    const JobRun run = RunJob(job);
    EXPECT_EQ(run.status, ExitOk) << run.err;
    EXPECT_EQ(run.out.rfind("album: ", 0), 0u) << run.out;
    EXPECT_FALSE(UndoRecorded(job.files[0]).empty());
    // One album gain gives both files the same undo item, and the first item being non-empty rules
    // out both files being untouched.
    EXPECT_EQ(UndoRecorded(job.files[0]), UndoRecorded(job.files[1]));
}

TEST(GainJobs, NormalizingWritesReplayGainTagsThatUndoTakesAway) {
    TempFolder dir;
    GainJob job;
    job.kind = GainJob::Kind::Normalize;
    job.album = true;
    job.files = {Copy(dir, "lame-cbr-stereo-44k.mp3", "tagged.mp3"),
                 Copy(dir, "lame-cbr-mono-44k.mp3", "untagged.mp3")};
    ASSERT_EQ(RunJob(job).status, ExitOk);
    for (const std::string& file : job.files) {
        const std::string bytes = ReadText(file);
        // After normalizing, both copies start with an ID3 tag, the untagged one included, and
        // each ReplayGain name is found followed by a zero byte.
        ASSERT_EQ(bytes.rfind("ID3", 0), 0u) << file;
        for (const char* name : {"REPLAYGAIN_TRACK_GAIN", "REPLAYGAIN_TRACK_PEAK",
                                 "REPLAYGAIN_ALBUM_GAIN", "REPLAYGAIN_ALBUM_PEAK"})
            EXPECT_NE(bytes.find(std::string(name) + '\0'), std::string::npos) << file << name;
    }
    GainJob undo;
    undo.kind = GainJob::Kind::Undo;
    undo.files = job.files;
    ASSERT_EQ(RunJob(undo).status, ExitOk);
    // The tagged file keeps its other frames, the other has no tag left.
    EXPECT_EQ(ReadText(job.files[1]), ReadText(Fixture("lame-cbr-mono-44k.mp3")));
    EXPECT_EQ(ReadText(job.files[0]).find("REPLAYGAIN"), std::string::npos);
}
