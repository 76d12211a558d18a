// Runs the built snipora-cut's loudness commands as a script would: what each prints, its exit
// status, and what it leaves in the files.
#include "support/RealFiles.h"
#include "support/TempFolder.h"
#include "support/ToolRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace {

// Each test gets a fresh TempFolder. Run starts the built tool through RunShellCommand with dir,
// and Copy places a fixture in dir under a new name so the fixture files themselves are never
// written.
class GainTool : public testing::Test {
protected:
    ToolOutcome Run(const std::vector<std::string>& args) {
        return RunShellCommand(dir, ToolCommand(SNIPORA_CUT, args));
    }
    std::string Copy(const char* fixture, const std::string& name) {
        std::filesystem::copy_file(Fixture(fixture), dir / name);
        return dir / name;
    }

    TempFolder dir;
};

} // namespace

TEST_F(GainTool, MeasuresChangesAndTakesBack) {
    const std::string a = Copy("lame-cbr-stereo-44k.mp3", "a.mp3");
    const std::string b = Copy("lame-cbr-mpeg2-22k.mp3", "b.mp3");
    // Two files with different sample rates are measured together, and with --json the album
    // figures appear as their own object.
    const ToolOutcome measured = Run({"--loudness", "--json", a, b});
    EXPECT_EQ(measured.status, 0) << measured.err;
    EXPECT_NE(measured.out.find("\"album\":{"), std::string::npos) << measured.out;

    const ToolOutcome normalized = Run({"--normalize=-30", "--album", a, b});
    EXPECT_EQ(normalized.status, 0) << normalized.err;
    EXPECT_EQ(normalized.out.rfind("album: ", 0), 0u) << normalized.out;
    // The album normalize rewrote a, so it no longer matches its fixture. The undo below is judged
    // by every ReplayGain name being gone.
    EXPECT_NE(ReadText(a), ReadText(Fixture("lame-cbr-stereo-44k.mp3")));

    const ToolOutcome undone = Run({"--undo-gain", a, b});
    EXPECT_EQ(undone.status, 0) << undone.err;
    EXPECT_EQ(ReadText(a).find("REPLAYGAIN"), std::string::npos);

    // The fade reads the fixture where it is and writes its result into --out-dir under the
    // input's own file name.
    const ToolOutcome faded = Run({"--fade-in", "1s", "--fade-out", "500ms", "--out-dir",
                                   dir.Path(), Fixture("lame-cbr-mono-44k.mp3")});
    EXPECT_EQ(faded.status, 0) << faded.err;
    EXPECT_TRUE(std::filesystem::exists(dir / "lame-cbr-mono-44k.mp3"));
}

TEST_F(GainTool, RefusesBadValuesBeforeTouchingAFile) {
    const std::string a = Copy("lame-cbr-stereo-44k.mp3", "a.mp3");
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    const Case cases[] = {
        {{"--gain", "loud", a}, "--gain: not a number"},
        {{"--gain", "300", a}, "--gain: not a number from -100 to 100"},
        {{"--normalize=5", a}, "--normalize: not a number from -70 to 0"},
        {{"--fade-in", "0", a}, "--fade-in: a fade needs a length"},
        {{"--album", "--gain", "3", a}, "--album does not go with --gain"},
        {{"--loudness"}, "--loudness needs an INPUT"},
    };
    for (const Case& c : cases) {
        const ToolOutcome run = Run(c.args);
        // Status 2 marks a refused command line, as opposed to the 0 the other tests expect.
        EXPECT_EQ(run.status, 2) << c.says;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
    // After every refusal the copy still matches its fixture byte for byte.
    EXPECT_EQ(ReadText(a), ReadText(Fixture("lame-cbr-stereo-44k.mp3")));
}

// A split's pieces come out equally loud: each brought to the target, or all moved by one gain,
// while --album keeps naming the pieces' album.
TEST_F(GainTool, NormalizesThePiecesOfASplit) {
    const std::string a = Copy("lame-cbr-stereo-44k.mp3", "a.mp3");
    std::filesystem::create_directory(dir / "each");
    std::filesystem::create_directory(dir / "album");
    const ToolOutcome each =
        Run({"--split-parts", "2", "--normalize=-20", "--out-dir", dir / "each", a});
    EXPECT_EQ(each.status, 0) << each.err;
    // --album-gain asks for one gain across the pieces, while --album with a value gives the album
    // name that is later looked for in the first piece.
    const ToolOutcome album = Run({"--split-parts", "2", "--normalize=-20", "--album-gain",
                                   "--album", "An album", "--out-dir", dir / "album", a});
    EXPECT_EQ(album.status, 0) << album.err;
    EXPECT_NE(album.out.find("album: "), std::string::npos) << album.out;
    for (const char* folder : {"each", "album"}) {
        const std::string pieces = dir / folder;
        const ToolOutcome measured =
            Run({"--loudness", "--json", pieces + "/a 1.mp3", pieces + "/a 2.mp3"});
        // Within half a step of the target.
        const std::regex integrated(R"re("integrated_lufs":(-?[0-9.]+))re");
        int found = 0;
        for (auto it = std::sregex_iterator(measured.out.begin(), measured.out.end(), integrated);
             it != std::sregex_iterator(); ++it, ++found)
            EXPECT_NEAR(std::stod((*it)[1]), -20.0, 0.76) << folder << measured.out;
        EXPECT_EQ(found, 3) << measured.out; // two pieces and the album
        // Normalizing also writes a track gain tag into each piece.
        EXPECT_NE(ReadText(pieces + "/a 1.mp3").find("REPLAYGAIN_TRACK_GAIN"), std::string::npos);
    }
    EXPECT_NE(ReadText(dir / "album/a 1.mp3").find("An album"), std::string::npos);
}
