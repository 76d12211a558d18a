#include "cli/pieces/PieceNames.h"

#include "cli/common/UsageError.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

using snipora::NameTemplate;
using snipora::Piece;
using snipora::PieceTags;

using snipora::UsageError;

namespace {

struct FillCase {
    const char* name;
    std::size_t number;
    std::size_t count;
    PieceTags tags;
    const char* expected;
};

TEST(NameTemplate, FillsEveryFieldAndPadsTheNumberToTheCount) {
    const PieceTags tags{"Song", "Band", "", "Album", "", ""};
    const FillCase cases[] = {
        {"{n}", 3, 9, tags, "3.mp3"},
        {"{n}", 3, 12, tags, "03.mp3"},
        {"{n}", 12, 12, tags, "12.mp3"},
        {"{n}", 7, 100, tags, "007.mp3"},
        {"{stem}-{n}", 1, 2, tags, "mix-1.mp3"},
        {"{performer} - {album} - {n} {title}", 2, 10, tags, "Band - Album - 02 Song.mp3"},
        {"plain", 1, 1, tags, "plain.mp3"},
        {"{title}", 1, 1, {"AC/DC", "", "", "", "", ""}, "AC_DC.mp3"},
        {"{title}", 1, 1, {std::string("a\0b", 3), "", "", "", "", ""}, "a_b.mp3"},
        {"{title}{title}", 1, 1, {"Über", "", "", "", "", ""}, "ÜberÜber.mp3"},
    };
    for (const FillCase& c : cases)
        EXPECT_EQ(NameTemplate(c.name).Fill(c.number, c.count, c.tags, "mix"), c.expected)
            << c.name;
}

TEST(NameTemplate, RefusesUnknownFieldsAndOpenBraces) {
    const char* const cases[] = {"{track}", "{N}", "{n", "x{", "{}", "{title}{year}"};
    for (const char* text : cases)
        EXPECT_THROW(NameTemplate{text}, UsageError) << text;
}

TEST(NameTemplate, DefaultUsesTitlesOnlyWhenEveryPieceHasOne) {
    std::vector<Piece> pieces(2);
    pieces[0].tags.title = "Intro";
    pieces[1].tags.title = "Outro";
    EXPECT_EQ(NameTemplate::Default(pieces).Fill(2, 2, pieces[1].tags, "mix"), "2 - Outro.mp3");
    pieces[1].tags.title.clear();
    EXPECT_EQ(NameTemplate::Default(pieces).Fill(2, 2, pieces[1].tags, "mix"), "mix 2.mp3");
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
    EXPECT_EQ(snipora::PiecePaths(NameTemplate("{n}"), pieces, input, "", false),
              (std::vector<std::string>{folder / "1.mp3", folder / "2.mp3"}));
    EXPECT_EQ(snipora::PiecePaths(NameTemplate("{title}"), pieces, input, "/out", false),
              (std::vector<std::string>{"/out/A.mp3", "/out/B.mp3"}));
    EXPECT_EQ(snipora::PiecePaths(NameTemplate("{n}"), pieces, "set.mp3", "", false),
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
    const Case cases[] = {
        {"same title",
         {"A", "C", "A"},
         "{title}",
         true,
         "piece 3 and piece 1 would both be named \"A.mp3\""},
        {"same after replacing '/'", {"x/y", "x_y"}, "{title}", true, "would both be named"},
        {"no number, no titles", {"", ""}, "{title}", true, "would both be named \".mp3\""},
        {"taken", {"A", "B"}, "{title}", false, "B.mp3\" already exists (piece 2)"},
        {"the input itself", {"set", "B"}, "{title}", true, "piece 1 would replace the input"},
        {"too long", {std::string(252, 'x')}, "{title}", true, "longer than 255 bytes"},
    };
    for (const Case& c : cases)
        EXPECT_NE(Refusal([&] {
                      snipora::PiecePaths(NameTemplate(c.templateText), Titled(c.titles), input, "",
                                          c.replace);
                  }).find(c.says),
                  std::string::npos)
            << c.name;
    EXPECT_EQ(
        snipora::PiecePaths(NameTemplate("{title}"), Titled({"A", "B"}), input, "", true).size(),
        2u);
    EXPECT_EQ(snipora::PiecePaths(NameTemplate("{title}"), Titled({std::string(251, 'x')}), input,
                                  "", false)
                  .size(),
              1u);
}

TEST(PiecePaths, RefusesTwoNamesThatLeadToOneFile) {
    TempFolder folder;
    const std::string input = WriteFile(folder / "set.mp3", "x");
    WriteFile(folder / "1.mp3", "old");
    ASSERT_EQ(::symlink("1.mp3", (folder / "2.mp3").c_str()), 0);
    EXPECT_NE(Refusal([&] {
                  snipora::PiecePaths(NameTemplate("{n}"), Titled({"", ""}), input, "", true);
              }).find("is the same file as the name of piece 1 (piece 2)"),
              std::string::npos);
}

TEST(PiecePaths, CountsADanglingLinkAsTaken) {
    TempFolder folder;
    const std::string input = WriteFile(folder / "set.mp3", "x");
    ASSERT_EQ(::symlink("nowhere", (folder / "1.mp3").c_str()), 0);
    EXPECT_THROW(snipora::PiecePaths(NameTemplate("{n}"), Titled({""}), input, "", false),
                 UsageError);
}

TEST(RefuseNamesSharedByInputs, RefusesAPathTwoInputsWouldWrite) {
    const std::vector<std::string> inputs = {"a/set.mp3", "b/set.mp3"};
    EXPECT_NO_THROW(snipora::RefuseNamesSharedByInputs(
        inputs, {{"out/a 1.mp3", "out/a 2.mp3"}, {"out/b 1.mp3"}}));
    EXPECT_NE(
        Refusal([&] {
            snipora::RefuseNamesSharedByInputs(inputs, {{"out/1.mp3", "out/2.mp3"}, {"out/2.mp3"}});
        }).find("\"out/2.mp3\" would be written for both \"a/set.mp3\" and \"b/set.mp3\""),
        std::string::npos);
}

} // namespace
