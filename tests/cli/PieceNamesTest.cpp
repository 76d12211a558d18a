/*
 * Checks naming of the output files. NameTemplate checks a template of braced fields, and Fill
 * turns a piece's number, count, tags and times, plus the input's stem, into a name ending in
 * ".mp3". PiecePaths places each name in the input's folder or in the folder given, and refuses
 * names that clash, exist, replace the input or run too long. MakeFoldersFor creates the folders
 * those paths need. RefuseNamesSharedByInputs compares the paths planned for different inputs.
 */
#include "cli/pieces/PieceNames.h"

#include "base/FileFailure.h"
#include "cli/common/UsageError.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

using snipora::NameTemplate;
using snipora::Piece;
using snipora::PieceTags;
using snipora::TakenNames;

using snipora::UsageError;

namespace {

struct FillCase {
    const char* name;
    std::size_t number;
    std::size_t count;
    // In the cases, the tags' first member is the title, the second the performer, the fourth the
    // album and the fifth the date.
    PieceTags tags;
    const char* expected;
};

Piece Tagged(PieceTags tags) {
    Piece piece;
    piece.tags = std::move(tags);
    return piece;
}

TEST(NameTemplate, FillsEveryFieldAndPadsTheNumberToTheCount) {
    const PieceTags tags{"Song", "Band", "", "Album", "1999", ""};
    // {n} is padded to as many digits as the count has: 3 of 12 gives "03", 7 of 100 gives "007".
    // The cases show {track} with at least two digits. ".mp3" is added unless the name already
    // ends in it in any case, and a final ".MP3" becomes lower case. A '/' or NUL byte inside a
    // field becomes '_'. An empty field's folder is dropped, and an empty title falls back to the
    // number. A leading '.' or '-' gets a '_' in front.
    const FillCase cases[] = {
        {"{n}", 3, 9, tags, "3.mp3"},
        {"{n}", 3, 12, tags, "03.mp3"},
        {"{n}", 12, 12, tags, "12.mp3"},
        {"{n}", 7, 100, tags, "007.mp3"},
        {"{track}", 3, 9, tags, "03.mp3"},
        {"{stem}-{n}", 1, 2, tags, "mix-1.mp3"},
        {"{performer} - {album} - {n} {title}", 2, 10, tags, "Band - Album - 02 Song.mp3"},
        {"{date} {title}", 1, 1, tags, "1999 Song.mp3"},
        {"plain", 1, 1, tags, "plain.mp3"},
        {"{n}.mp3", 1, 1, tags, "1.mp3"},
        {"{n}.MP3", 1, 1, tags, "1.mp3"},
        {"{n}.mp3.mp3", 1, 1, tags, "1.mp3.mp3"},
        {"{title}", 1, 1, {"AC/DC", "", "", "", "", ""}, "AC_DC.mp3"},
        {"{title}", 1, 1, {std::string("a\0b", 3), "", "", "", "", ""}, "a_b.mp3"},
        {"{title}{title}", 1, 1, {"Über", "", "", "", "", ""}, "ÜberÜber.mp3"},
        // Folders of the template's own; a field never makes one, nor leads out of it.
        {"{album}/{n} - {title}", 2, 10, tags, "Album/02 - Song.mp3"},
        {"{album}/{n}", 1, 1, {"", "", "", "", "", ""}, "1.mp3"},
        {"{album}/{n}", 1, 1, {"", "", "", "..", "", ""}, "__/1.mp3"},
        {"{album}/{n}", 1, 1, {"", "", "", "../..", "", ""}, "_.._../1.mp3"},
        {"a//b/{n}", 1, 1, tags, "a/b/1.mp3"},
        {"{title}", 1, 1, {"a: b?", "", "", "", "", ""}, "a: b?.mp3"},
        // No hidden name, none a command would take for an option.
        {"{title}", 2, 12, {"", "", "", "", "", ""}, "02.mp3"},
        {"{title}", 1, 1, {".hidden", "", "", "", "", ""}, "_.hidden.mp3"},
        {"{title}", 1, 1, {"...And Then", "", "", "", "", ""}, "_...And Then.mp3"},
        {"{title}", 1, 1, {"-rf", "", "", "", "", ""}, "_-rf.mp3"},
        {"{album}/{title}", 1, 1, {"Song", "", "", "-x", "", ""}, "_-x/Song.mp3"},
        {"-{n}", 1, 1, tags, "_-1.mp3"},
    };
    for (const FillCase& c : cases)
        EXPECT_EQ(NameTemplate(c.name).Fill(c.number, c.count, Tagged(c.tags), "mix"), c.expected)
            << c.name;
}

TEST(NameTemplate, SafeNamesHoldOnlyWhatEveryCommonFileSystemTakes) {
    const Piece piece = Tagged({"What? \"Yes\": <a|b> *\\ \t end", "", "", "", "", ""});
    EXPECT_EQ(NameTemplate("{title}", true).Fill(1, 1, piece, "mix"),
              "What_ _Yes__ _a_b_ __ _ end.mp3");
    EXPECT_EQ(NameTemplate("a:b/{n}", true).Fill(1, 1, piece, "mix"), "a_b/1.mp3");
    EXPECT_EQ(NameTemplate("{title}").Fill(1, 1, Tagged({"a:b", "", "", "", "", ""}), "mix"),
              "a:b.mp3");
}

TEST(NameTemplate, TimesAndTrackNumbersOfThePiece) {
    Piece piece;
    // 3723250 milliseconds (false marks milliseconds); the end is 3725 s given in samples.
    piece.start = {3723250, false}; // 1:02:03.250
    piece.end = snipora::CutPoint{44100 * 3725, true};
    piece.track = 7;
    const snipora::AudioLength audio{44100 * 4000, 44100};
    // Times are written as hours-minutes-seconds.milliseconds, with '-' in place of ':'.
    EXPECT_EQ(NameTemplate("{start} to {end}").Fill(1, 1, piece, "mix", audio),
              "1-02-03.250 to 1-02-05.000.mp3");
    EXPECT_EQ(NameTemplate("{track} {n}").Fill(2, 100, piece, "mix", audio), "07 002.mp3");
    piece.end.reset();
    // Without an end, {end} is the audio's length: 4000 s is 1:06:40.
    EXPECT_EQ(NameTemplate("{end}").Fill(1, 1, piece, "mix", audio), "1-06-40.000.mp3");
}

TEST(NameTemplate, RefusesUnknownFieldsOpenBracesAndFoldersOutside) {
    // Field names are case-sensitive. A template may not leave its own folder, start at the root,
    // or start with "./".
    const char* const cases[] = {"{tracks}",      "{N}",      "{n",     "x{",          "{}",
                                 "{title}{year}", "/tmp/{n}", "../{n}", "a/../../{n}", "./{n}"};
    for (const char* text : cases)
        EXPECT_THROW(NameTemplate{text}, UsageError) << text;
}

TEST(NameTemplate, DefaultUsesTitlesOnlyWhenEveryPieceHasOne) {
    std::vector<Piece> pieces(2);
    pieces[0].tags.title = "Intro";
    pieces[1].tags.title = "Outro";
    // With every piece titled, the default gives "2 - Outro". Once one title is empty, it falls
    // back to the stem and the number.
    EXPECT_EQ(NameTemplate::Default(pieces).Fill(2, 2, pieces[1], "mix"), "2 - Outro.mp3");
    pieces[1].tags.title.clear();
    EXPECT_EQ(NameTemplate::Default(pieces).Fill(2, 2, pieces[1], "mix"), "mix 2.mp3");
}

TEST(InputStem, DropsTheFolderAndAnMp3Ending) {
    const std::pair<const char*, const char*> cases[] = {
        {"/music/Live Set.mp3", "Live Set"},
        {"Mix.MP3", "Mix"},
        {"a.mp3.mp3", "a.mp3"},
        {"talk.wav", "talk.wav"},
        {"noext", "noext"},
        {".mp3", ".mp3"},
    };
    for (const auto& [path, stem] : cases)
        EXPECT_EQ(snipora::InputStem(path), stem) << path;
}

std::vector<Piece> Titled(std::vector<std::string> titles) {
    std::vector<Piece> pieces(titles.size());
    for (std::size_t i = 0; i < titles.size(); ++i)
        pieces[i].tags.title = titles[i];
    return pieces;
}

std::string Refusal(auto&& call) {
    try {
        call();
    } catch (const UsageError& error) {
        return error.what();
    }
    return "accepted";
}

TEST(PiecePaths, PutsPiecesBesideTheInputOrInTheFolderGiven) {
    TempFolder folder;
    const std::string input = WriteFile(folder / "set.mp3", "x");
    const auto pieces = Titled({"A", "B"});
    // With no folder given, names go beside the input. An input without a folder gives bare names.
    EXPECT_EQ(snipora::PiecePaths(NameTemplate("{n}"), pieces, input, "", TakenNames::Refuse),
              (std::vector<std::string>{folder / "1.mp3", folder / "2.mp3"}));
    EXPECT_EQ(
        snipora::PiecePaths(NameTemplate("{title}"), pieces, input, "/out", TakenNames::Refuse),
        (std::vector<std::string>{"/out/A.mp3", "/out/B.mp3"}));
    EXPECT_EQ(snipora::PiecePaths(NameTemplate("{n}"), pieces, "set.mp3", "", TakenNames::Refuse),
              (std::vector<std::string>{"1.mp3", "2.mp3"}));
}

TEST(PiecePaths, RefusesNamesThatCollideExistOrAreTooLong) {
    TempFolder folder;
    const std::string input = WriteFile(folder / "set.mp3", "x");
    WriteFile(folder / "B.mp3", "old");
    struct Case {
        const char* name;
        std::vector<std::string> titles;
        const char* templateText;
        bool replace;
        const char* says;
    };
    // 252 characters plus ".mp3" make 256 bytes, one over 255, while 251 make exactly 255 and pass
    // below. The hidden ".x" becomes "_.x", meeting the real "_.x". A title "set" would write over
    // set.mp3 even with replacing allowed.
    const Case cases[] = {
        {"same title",
         {"A", "C", "A"},
         "{title}",
         true,
         "piece 3 and piece 1 would both be named \"A.mp3\""},
        {"same after replacing '/'", {"x/y", "x_y"}, "{title}", true, "would both be named"},
        {"a hidden name made visible meets its twin",
         {".x", "_.x"},
         "{title}",
         true,
         "would both be named \"_.x.mp3\""},
        {"taken", {"A", "B"}, "{title}", false, "B.mp3\" already exists (piece 2)"},
        {"the input itself", {"set", "B"}, "{title}", true, "piece 1 would replace the input"},
        {"too long", {std::string(252, 'x')}, "{title}", true, "longer than 255 bytes"},
    };
    for (const Case& c : cases)
        EXPECT_NE(Refusal([&] {
                      snipora::PiecePaths(NameTemplate(c.templateText), Titled(c.titles), input, "",
                                          c.replace ? TakenNames::Replace : TakenNames::Refuse);
                  }).find(c.says),
                  std::string::npos)
            << c.name;
    EXPECT_EQ(snipora::PiecePaths(NameTemplate("{title}"), Titled({"A", "B"}), input, "",
                                  TakenNames::Replace)
                  .size(),
              2u);
    EXPECT_EQ(snipora::PiecePaths(NameTemplate("{title}"), Titled({std::string(251, 'x')}), input,
                                  "", TakenNames::Refuse)
                  .size(),
              1u);
}

TEST(PiecePaths, RefusesTwoNamesThatLeadToOneFile) {
    TempFolder folder;
    const std::string input = WriteFile(folder / "set.mp3", "x");
    WriteFile(folder / "1.mp3", "old");
    // 2.mp3 is a link to 1.mp3, so the two names reach the same file.
    ASSERT_EQ(::symlink("1.mp3", (folder / "2.mp3").c_str()), 0);
    EXPECT_NE(Refusal([&] {
                  snipora::PiecePaths(NameTemplate("{n}"), Titled({"", ""}), input, "",
                                      TakenNames::Replace);
              }).find("is the same file as the name of piece 1 (piece 2)"),
              std::string::npos);
}

TEST(PiecePaths, CountsADanglingLinkAsTaken) {
    TempFolder folder;
    const std::string input = WriteFile(folder / "set.mp3", "x");
    // The link points nowhere, so the name exists as a link even though no file stands behind it.
    ASSERT_EQ(::symlink("nowhere", (folder / "1.mp3").c_str()), 0);
    EXPECT_THROW(
        snipora::PiecePaths(NameTemplate("{n}"), Titled({""}), input, "", TakenNames::Refuse),
        UsageError);
}

TEST(PiecePaths, MarksTakenNamesForADryRunInsteadOfRefusing) {
    TempFolder folder;
    const std::string input = WriteFile(folder / "set.mp3", "x");
    WriteFile(folder / "2.mp3", "old");
    std::vector<bool> marked;
    // Mark returns every path and flags only 2.mp3, which already exists, in the vector passed in.
    EXPECT_EQ(snipora::PiecePaths(NameTemplate("{n}"), Titled({"", "", ""}), input, "",
                                  TakenNames::Mark, {}, &marked)
                  .size(),
              3u);
    EXPECT_EQ(marked, (std::vector<bool>{false, true, false}));
    EXPECT_NE(Refusal([&] {
                  snipora::PiecePaths(NameTemplate("{n}"), Titled({"", ""}), input, "",
                                      TakenNames::Refuse);
              }).find("--replace replaces it"),
              std::string::npos);
}

TEST(MakeFoldersFor, MakesMissingFoldersWithTheirParents) {
    TempFolder folder;
    const std::string out = folder / "out/a b";
    // Both "out/a b" and "cd 2" below it are missing and are made. The repeated "cd 2" folder must
    // not fail.
    snipora::MakeFoldersFor({out + "/1.mp3", out + "/cd 2/2.mp3", out + "/cd 2/3.mp3"});
    struct stat info {};
    EXPECT_EQ(::stat((out + "/cd 2").c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    snipora::MakeFoldersFor({out + "/1.mp3"}); // what exists is fine
    WriteFile(folder / "file", "x");
    // A path component that is an ordinary file cannot become a folder, so a WriteError is thrown.
    EXPECT_THROW(snipora::MakeFoldersFor({folder / "file/1.mp3"}), snipora::WriteError);
}

TEST(RefuseNamesSharedByInputs, RefusesAPathTwoInputsWouldWrite) {
    const std::vector<std::string> inputs = {"a/set.mp3", "b/set.mp3"};
    // Each inner list holds the paths for the input at the same index. Shared paths are refused,
    // even when they are not in the same position.
    EXPECT_NO_THROW(snipora::RefuseNamesSharedByInputs(
        inputs, {{"out/a 1.mp3", "out/a 2.mp3"}, {"out/b 1.mp3"}}));
    EXPECT_NE(
        Refusal([&] {
            snipora::RefuseNamesSharedByInputs(inputs, {{"out/1.mp3", "out/2.mp3"}, {"out/2.mp3"}});
        }).find("\"out/2.mp3\" would be written for both \"a/set.mp3\" and \"b/set.mp3\""),
        std::string::npos);
}

} // namespace
