/*
 * Tests the ini-style settings reader and writer against files in a fresh TempFolder per test, so
 * no state is shared between them. Parameterised read cases fix how section and key names match,
 * how values are trimmed and unquoted, and which duplicate wins. Write cases check that only the
 * one entry changes while every other byte, comment and line ending stays. Further tests cover the
 * 2047-character cut, fallbacks for missing or unreadable paths, key listing, creating a missing
 * file, links and permissions, and the FileFailure kinds reported when a write is refused, with
 * the file left as it was.
 */
#include "base/ProfileFile.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

using namespace snipora;

namespace {

// One row of the read table: the file bytes to write, the section and key asked for, and the value
// expected, where "<fallback>" means the key must not be found.
struct ReadCase {
    const char* name;
    std::string file;
    const char* section;
    const char* key;
    std::string expected;
};

// gtest calls this to print a parameter in failure messages, so a failing row shows by its name
// instead of a dump of its fields.
void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

class ProfileRead : public testing::TestWithParam<ReadCase> {};

// "<fallback>" is passed as the default so a row can tell a missing key from an empty value, as
// EmptyValueIsNotMissing expects "" and not the fallback.
TEST_P(ProfileRead, FindsTheValueAsWindowsWould) {
    const ReadCase& c = GetParam();
    TempFolder folder;
    const std::string path = folder / "test.ini";
    WriteFile(path, c.file);
    EXPECT_EQ(Profile::ReadString(path, c.section, c.key, "<fallback>"), c.expected);
}

// FirstDuplicateSectionWins expects the fallback because the later [S] header is ignored as a
// whole, so j inside it is never seen; OnlyOnePairDropped turns ""x"" into "x" by removing just
// the outer pair.
const ReadCase readCases[] = {
    {"NamesIgnoreCase", "[Language]\nDEFAULT=3\n", "LANGUAGE", "default", "3"},
    {"NamesIgnoreSurroundingBlanks", "  [ s ]\n \t key \t=v\n", "s", "key", "v"},
    {"ValueTrimmed", "[s]\nk=  \t a  b \t \n", "s", "k", "a  b"},
    {"DoubleQuotesDropped", "[s]\nk=\"  quoted  \"\n", "s", "k", "  quoted  "},
    {"SingleQuotesDropped", "[s]\nk= 'x' \n", "s", "k", "x"},
    {"OnlyOnePairDropped", "[s]\nk=\"\"x\"\"\n", "s", "k", "\"x\""},
    {"MismatchedQuotesKept", "[s]\nk=\"x'\n", "s", "k", "\"x'"},
    {"LoneQuoteKept", "[s]\nk=\"\n", "s", "k", "\""},
    {"EqualsSignsBelongToValue", "[s]\nk=a=b\n", "s", "k", "a=b"},
    {"EmptyValueIsNotMissing", "[s]\nk=\n", "s", "k", ""},
    {"CrLfLineEnds", "[s]\r\nk=v\r\n", "s", "k", "v"},
    {"NoFinalLineBreak", "[s]\nk=v", "s", "k", "v"},
    {"Utf8BomIgnored", "\xEF\xBB\xBF[s]\nk=v\n", "s", "k", "v"},
    {"CommentIgnored", "[s]\n;k=commented\n  ; k=indented\nk=real\n", "s", "k", "real"},
    {"FirstDuplicateKeyWins", "[s]\nk=first\nK=second\n", "s", "k", "first"},
    {"FirstDuplicateSectionWins", "[s]\nk=first\n[S]\nk=second\nj=2\n", "s", "j", "<fallback>"},
    {"KeyOfAnotherSection", "[a]\nk=1\n[b]\nx=2\n", "b", "k", "<fallback>"},
    {"KeyBeforeAnySection", "k=1\n[s]\nx=2\n", "s", "k", "<fallback>"},
    {"MissingSection", "[a]\nk=1\n", "s", "k", "<fallback>"},
    {"LineWithoutEqualsIsNoKey", "[s]\nk\n", "s", "k", "<fallback>"},
};

// Each row's name becomes the test's suffix, so names must stay unique and usable as identifiers.
INSTANTIATE_TEST_SUITE_P(Cases, ProfileRead, testing::ValuesIn(readCases),
                         [](const auto& info) { return info.param.name; });

// The quoted value is 2047 q's plus two quote bytes, 2049 in all, and still comes back whole, so
// the quotes do not count toward the 2047-character limit.
TEST(ProfileReadLimits, LongValuesAreCutAt2047Characters) {
    TempFolder folder;
    const std::string path = folder / "test.ini";
    const std::string longText(3000, 'x');
    WriteFile(path, "[s]\nplain=" + longText + "\nquoted=\"" + std::string(2047, 'q') + "\"\n");

    EXPECT_EQ(Profile::ReadString(path, "s", "plain", ""), std::string(2047, 'x'));
    EXPECT_EQ(Profile::ReadString(path, "s", "quoted", ""), std::string(2047, 'q'));
}

// A folder given as the path is read like a missing file and yields the fallback.
TEST(ProfileReadLimits, MissingOrUnreadableFileGivesFallback) {
    TempFolder folder;
    EXPECT_EQ(Profile::ReadString(folder / "absent.ini", "s", "k", "7"), "7");
    EXPECT_EQ(Profile::ReadString(folder.Path(), "s", "k", "7"), "7");
    EXPECT_TRUE(Profile::ReadSectionKeys(folder / "absent.ini", "s").empty());
}

// Section "s" matches [S] ignoring case, keys of the two [t] sections are left out, ";c=2" and
// "noequals" are no keys, and label3.caption repeats Label3.Caption ignoring case, so it is listed
// once in its first spelling.
TEST(ProfileSectionKeys, ListsEachKeyOnceInFileOrder) {
    TempFolder folder;
    const std::string path = folder / "test.ini";
    WriteFile(path, "[t]\nz=0\n[S]\r\nLabel3.Caption=a\r\n;c=2\r\n.Caption=b\r\n"
                    "label3.caption=c\r\nnoequals\r\n[t]\r\ny=1\r\n");

    EXPECT_EQ(Profile::ReadSectionKeys(path, "s"),
              (std::vector<std::string>{"Label3.Caption", ".Caption"}));
    EXPECT_TRUE(Profile::ReadSectionKeys(path, "missing").empty());
}

// File bytes before writing Default=0 into [LANGUAGE], and the exact bytes expected after.
struct WriteCase {
    const char* name;
    std::string before;
    std::string after;
};

void PrintTo(const WriteCase& c, std::ostream* os) {
    *os << c.name;
}

class ProfileWrite : public testing::TestWithParam<WriteCase> {};

// After the byte check, reading the entry back shows the reader finds what the writer put there.
TEST_P(ProfileWrite, ChangesOneEntryAndKeepsEveryOtherByte) {
    const WriteCase& c = GetParam();
    TempFolder folder;
    const std::string path = folder / "test.ini";
    WriteFile(path, c.before);

    ASSERT_TRUE(Profile::WriteString(path, "LANGUAGE", "Default", "0"));
    EXPECT_EQ(ReadText(path), c.after);
    EXPECT_EQ(Profile::ReadString(path, "LANGUAGE", "Default", ""), "0");
}

// In place, only the text after '=' is replaced, with its blanks and quotes, while indentation and
// the key's own spelling stay ("  default = \"5\" " becomes "  default =0"); added lines follow
// the file's line ending, and a new key goes after the section's last non-blank line, ahead of the
// blank line.
const WriteCase writeCases[] = {
    {"ReplacesValueInPlace",
     "; head\r\n[other]\r\nDefault=9\r\n\r\n[language]\r\n  default = \"5\" \r\nx=1\r\n",
     "; head\r\n[other]\r\nDefault=9\r\n\r\n[language]\r\n  default =0\r\nx=1\r\n"},
    {"ReplacesOnlyFirstDuplicate", "[LANGUAGE]\nDefault=1\nDefault=2\n",
     "[LANGUAGE]\nDefault=0\nDefault=2\n"},
    {"ReplacesValueOnLastLineWithoutBreak", "[LANGUAGE]\nDefault=12", "[LANGUAGE]\nDefault=0"},
    {"AddsKeyAtEndOfSection", "[LANGUAGE]\nx=1\n; note\n\n[next]\ny=2\n",
     "[LANGUAGE]\nx=1\n; note\nDefault=0\n\n[next]\ny=2\n"},
    {"AddsKeyAfterHeaderWithoutBreak", "[LANGUAGE]", "[LANGUAGE]\nDefault=0\n"},
    {"AddsKeyIgnoringCommentedOne", "[LANGUAGE]\r\n;Default=3\r\n",
     "[LANGUAGE]\r\n;Default=3\r\nDefault=0\r\n"},
    {"AddsSectionAtEnd", "[a]\nx=1\n", "[a]\nx=1\n\n[LANGUAGE]\nDefault=0\n"},
    {"AddsSectionAfterLastLineWithoutBreak", "[a]\r\nx=1",
     "[a]\r\nx=1\r\n\r\n[LANGUAGE]\r\nDefault=0\r\n"},
    {"AddsSectionAfterBlankLine", "[a]\nx=1\n\n", "[a]\nx=1\n\n[LANGUAGE]\nDefault=0\n"},
    {"FillsEmptyFile", "", "[LANGUAGE]\nDefault=0\n"},
};

INSTANTIATE_TEST_SUITE_P(Cases, ProfileWrite, testing::ValuesIn(writeCases),
                         [](const auto& info) { return info.param.name; });

// A missing file is created holding just the new section, with LF line ends.
TEST(ProfileWriteFile, CreatesMissingFile) {
    TempFolder folder;
    const std::string path = folder / "Snipora.ini";
    ASSERT_TRUE(Profile::WriteString(path, "LANGUAGE", "Default", "4"));
    EXPECT_EQ(ReadText(path), "[LANGUAGE]\nDefault=4\n");
}

// Writing through a symlink rewrites the file it points to, keeps that file's 0640 mode, and
// leaves the link a link.
TEST(ProfileWriteFile, KeepsPermissionsAndLinks) {
    TempFolder folder;
    const std::string target = folder / "real.ini";
    const std::string link = folder / "link.ini";
    WriteFile(target, "[LANGUAGE]\nDefault=1\n");
    chmod(target.c_str(), 0640);
    std::filesystem::create_symlink(target, link);

    ASSERT_TRUE(Profile::WriteString(link, "LANGUAGE", "Default", "2"));

    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadText(target), "[LANGUAGE]\nDefault=2\n");
    struct stat info;
    ASSERT_EQ(stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

// Every refusal below is followed by checks that the file's bytes are unchanged and that the
// folder holds only test.ini.
TEST(ProfileWriteFile, FailuresReturnFalseAndLeaveFilesAlone) {
    TempFolder folder;
    const std::string existing = folder / "test.ini";
    WriteFile(existing, "[LANGUAGE]\nDefault=1\n");

    // A plain file where a folder should be cannot be written through, not even by root.
    EXPECT_FALSE(Profile::WriteString(existing + "/Snipora.ini", "LANGUAGE", "Default", "0"));
    EXPECT_FALSE(Profile::WriteString(folder.Path(), "LANGUAGE", "Default", "0"));
    // A line break in the value or in the section name makes the write return false.
    EXPECT_FALSE(Profile::WriteString(existing, "LANGUAGE", "Default", "0\n[other]"));
    EXPECT_FALSE(Profile::WriteString(existing, "LANGUAGE\r\nx", "Default", "0"));
    // The expectation holds for every user, root included, whom the kernel would still let write a
    // 0444 file.
    chmod(existing.c_str(), 0444);
    EXPECT_FALSE(Profile::WriteString(existing, "LANGUAGE", "Default", "0")) << "read-only file";

    EXPECT_EQ(ReadText(existing), "[LANGUAGE]\nDefault=1\n");
    // Exactly one entry, test.ini, so no temporary file is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()),
                            std::filesystem::directory_iterator()),
              1)
        << "no temporary file is left behind";
}

// The settings file is replaced by the same writer as a clip: its owner and group stay, and
// a FIFO or a folder in its place is neither read (a FIFO would hang the reader) nor replaced.
TEST(ProfileWriteFile, KeepsOwnerAndGroup) {
    if (geteuid() != 0)
        GTEST_SKIP() << "only root may give a file to another user";
    TempFolder folder;
    const std::string path = (folder / "Snipora.ini");
    WriteFile(path, "[LANGUAGE]\nDefault=1\n");
    // The ids 4321 and 4322 belong to no test user; after the rewrite by root they and the 0640
    // mode must still be on the file.
    ASSERT_EQ(chown(path.c_str(), 4321, 4322), 0);
    chmod(path.c_str(), 0640);
    ASSERT_TRUE(Profile::WriteString(path, "LANGUAGE", "Default", "3"));
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 4321u);
    EXPECT_EQ(info.st_gid, 4322u);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

// Each special path is read first: the fallback "7" comes back, except for the write-protected
// file whose "1" is still readable; then the write must fail with the given kind. The folder path
// is Path() with its last character dropped, naming the folder itself.
TEST(ProfileWriteFile, SpecialFilesAreNeitherReadNorReplaced) {
    using Kind = snipora::FileFailure::Kind;
    TempFolder folder;
    const std::string fifo = (folder / "fifo.ini");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    const std::string locked = (folder / "locked.ini");
    WriteFile(locked, "[LANGUAGE]\nDefault=1\n");
    chmod(locked.c_str(), 0444);
    const struct {
        std::string path;
        Kind kind;
    } cases[] = {
        {fifo, Kind::NotRegularFile},
        {folder.Path().substr(0, folder.Path().size() - 1), Kind::IsFolder},
        {locked, Kind::WriteProtected},
        {(folder / "missing/Snipora.ini"), Kind::NoFolder},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(Profile::ReadString(c.path, "LANGUAGE", "Default", "7"),
                  c.path == locked ? "1" : "7");
        // WriteString fills why through its optional last argument; Text() is printed when the
        // kind differs.
        snipora::FileFailure why;
        EXPECT_FALSE(Profile::WriteString(c.path, "LANGUAGE", "Default", "0", &why));
        EXPECT_EQ(why.kind, c.kind) << why.Text();
    }
    struct stat info;
    // lstat shows the FIFO is still a FIFO, not replaced by a regular file.
    ASSERT_EQ(lstat(fifo.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

} // namespace
