/*
 * Tests keeping the language index in Snipora.ini under [LANGUAGE] Default. Loading parses the
 * value, clamps it to 0 to 7, or falls back to 7, and saving writes decimal while keeping the
 * file's other entries. The file goes beside the program unless that folder is a system install or
 * takes no new files; then it goes to Snipora under the configuration folder. Each fixture test
 * points XDG_CONFIG_HOME at a temporary folder through ScopedVariable, and TearDown resets the
 * global LanguageIndex that load, save and LanguageFilePath share.
 */
#include "i18n/LanguageSetting.h"
#include "base/ProfileFile.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <unistd.h>

namespace {

// Sets an environment variable for one test and puts the old value back afterwards.
class ScopedVariable {
public:
    // previous stays empty when the variable was unset, so the destructor unsets it again rather
    // than leaving an empty value.
    ScopedVariable(const char* name, const char* value) : name(name) {
        if (const char* old = std::getenv(name))
            previous = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedVariable() {
        if (previous)
            setenv(name, previous->c_str(), 1);
        else
            unsetenv(name);
    }

private:
    const char* name;
    std::optional<std::string> previous;
};

// A program folder that refuses new files to everyone, root included.
const std::string LockedProgramFolder = "/proc/self/";

class LanguageSettingFile : public testing::Test {
protected:
    // LanguageIndex is global, so it goes back to 0 for the tests that follow.
    void TearDown() override { LanguageIndex = 0; }
    TempFolder folder;
    TempFolder configHome;
    // Declared after configHome, and members are initialized in declaration order, so the folder
    // exists before its path enters the environment.
    ScopedVariable config{"XDG_CONFIG_HOME", configHome.Path().c_str()};
};

struct LoadCase {
    const char* name;
    std::optional<std::string> file; // none: no settings file at all
    int expected;
};

// Parameterized failures are reported under the case name.
void PrintTo(const LoadCase& c, std::ostream* os) {
    *os << c.name;
}

class LanguageSettingLoad : public LanguageSettingFile,
                            public testing::WithParamInterface<LoadCase> {};

TEST_P(LanguageSettingLoad, ReadsClampsOrFallsBackToSeven) {
    const LoadCase& c = GetParam();
    if (c.file)
        WriteFile(folder / "Snipora.ini", *c.file);
    // The index is set before loading so the value checked cannot be left over from another test.
    LanguageIndex = 0;
    LoadLanguageSetting(folder.Path());
    EXPECT_EQ(LanguageIndex, c.expected);
}

// Out-of-range values are clamped: -3 gives 0 and 12 gives 7. Values that do not parse, including
// 99999999999, which exceeds 32 bits, give 7. Quotes are removed, and both hexadecimal forms are
// read.
const LoadCase loadCases[] = {
    {"NoFile", std::nullopt, 7},
    {"NoSection", "[Other]\nDefault=2\n", 7},
    {"NoKey", "[LANGUAGE]\nOther=2\n", 7},
    {"Decimal", "[LANGUAGE]\nDefault=2\n", 2},
    {"OtherLetterCase", "[language]\ndefault=4\n", 4},
    {"Negative", "[LANGUAGE]\nDefault=-3\n", 0},
    {"AboveSeven", "[LANGUAGE]\nDefault=12\n", 7},
    {"Letters", "[LANGUAGE]\nDefault=abc\n", 7},
    {"Empty", "[LANGUAGE]\nDefault=\n", 7},
    {"DollarHex", "[LANGUAGE]\nDefault=$2\n", 2},
    {"ZeroXHex", "[LANGUAGE]\nDefault=0x3\n", 3},
    {"Quoted", "[LANGUAGE]\nDefault=\"1\"\n", 1},
    {"SystemChoiceKept", "[LANGUAGE]\nDefault=6\n", 6},
    {"TooLargeForAnInteger", "[LANGUAGE]\nDefault=99999999999\n", 7},
};

INSTANTIATE_TEST_SUITE_P(Cases, LanguageSettingLoad, testing::ValuesIn(loadCases),
                         [](const auto& info) { return info.param.name; });

TEST_F(LanguageSettingFile, SaveWritesTheIndexAsDecimalAndKeepsOtherEntries) {
    const std::string path = folder / "Snipora.ini";
    // Section and key match without regard to case, and their existing spelling and CRLF line ends
    // are kept.
    WriteFile(path, "[Window]\r\nLeft=10\r\n[language]\r\ndefault=6\r\n");
    LanguageIndex = 7;

    SaveLanguageSetting(folder.Path());

    EXPECT_EQ(ReadText(path), "[Window]\r\nLeft=10\r\n[language]\r\ndefault=7\r\n");
}

TEST_F(LanguageSettingFile, SaveCreatesTheFileBesideTheProgram) {
    // Without an earlier file, a new one is made holding the index, 0 here, and no configuration
    // folder is created.
    SaveLanguageSetting(folder.Path());
    EXPECT_EQ(snipora::Profile::ReadString(folder / "Snipora.ini", "LANGUAGE", "Default", ""), "0");
    EXPECT_FALSE(std::filesystem::exists(configHome / "Snipora"));
}

TEST_F(LanguageSettingFile, ALockedProgramFolderKeepsTheSettingInTheConfigurationFolder) {
    // The program folder takes no new files, so the settings path moves to the configuration
    // folder.
    const std::string inConfig = configHome / "Snipora/Snipora.ini";
    EXPECT_EQ(snipora::SettingsFilePath(LockedProgramFolder), inConfig);

    LanguageIndex = 3;
    SaveLanguageSetting(LockedProgramFolder);
    EXPECT_EQ(snipora::Profile::ReadString(inConfig, "LANGUAGE", "Default", ""), "3");

    LanguageIndex = 0;
    // Loading looks in the same place saving chose, so 3 comes back.
    LoadLanguageSetting(LockedProgramFolder);
    EXPECT_EQ(LanguageIndex, 3);
}

TEST(SystemProgramFolder, TellsAnInstalledCopyFromAPortableOne) {
    const struct {
        const char* folder;
        bool system;
    } cases[] = {
        {"/usr/lib/snipora/", true},
        {"/usr/local/lib/snipora/", true},
        {"/opt/snipora/", true},
        {"/usr", true},
        {"/usr2/snipora/", false},
        {"/home/someone/snipora/", false},
        {"/tmp/usr/lib/snipora/", false},
        {"/usr/../home/someone/snipora/", false},
        {"/", false},
    };
    // Only /usr and paths within /usr, /usr/local or /opt count; a shared prefix (/usr2), a nested
    // /tmp/usr, a ".." leading out of /usr, and "/" do not.
    for (const auto& c : cases)
        EXPECT_EQ(snipora::IsSystemProgramFolder(c.folder), c.system) << c.folder;
}

// Root may write into an installed program's folder; a settings file there would outlive the
// package that put the program there.
TEST_F(LanguageSettingFile, AWritableSystemFolderKeepsTheSettingInTheConfigurationFolder) {
    const std::string installed = "/usr/lib/";
    // Runs only where this process may write into the folder, as a rule only as root.
    if (access(installed.c_str(), W_OK | X_OK) != 0)
        GTEST_SKIP() << "only root may write into " << installed;
    const std::string inConfig = configHome / "Snipora/Snipora.ini";
    EXPECT_EQ(snipora::SettingsFilePath(installed), inConfig);
    LanguageIndex = 4;
    SaveLanguageSetting(installed);
    EXPECT_EQ(snipora::Profile::ReadString(inConfig, "LANGUAGE", "Default", ""), "4");
    // Nothing is left in the system folder.
    EXPECT_FALSE(std::filesystem::exists(installed + "Snipora.ini"));
}

TEST_F(LanguageSettingFile, ConfigurationFolderDefaultsToDotConfigInHome) {
    // With XDG_CONFIG_HOME unset, .config under HOME is used.
    const ScopedVariable unset{"XDG_CONFIG_HOME", nullptr};
    const ScopedVariable home{"HOME", "/home/someone"};
    EXPECT_EQ(snipora::SettingsFilePath(LockedProgramFolder),
              "/home/someone/.config/Snipora/Snipora.ini");
    // A relative configuration folder is no configuration folder.
    const ScopedVariable relative{"XDG_CONFIG_HOME", "relative/config"};
    EXPECT_EQ(snipora::SettingsFilePath(LockedProgramFolder),
              "/home/someone/.config/Snipora/Snipora.ini");
}

TEST_F(LanguageSettingFile, FailedWriteThrowsWithThePathOfTheFileTried) {
    WriteFile(folder / "plainfile", "");
    // A folder beneath a plain file can never be created, so the save must fail.
    const ScopedVariable unwritable{"XDG_CONFIG_HOME", (folder / "plainfile/config").c_str()};
    try {
        SaveLanguageSetting(LockedProgramFolder);
        FAIL() << "expected an error";
    } catch (const std::runtime_error& error) {
        // The message names the full settings path tried inside the configuration folder.
        EXPECT_EQ(error.what(),
                  "Unable to write to " + (folder / "plainfile/config") + "/Snipora/Snipora.ini");
    }
}

TEST(LanguageFilePath, NamesTheFileOfTheCurrentIndex) {
    // Indexes 0 to 4 have their own files; 5 to 8 all name the English one.
    const char* const expected[] = {
        "Languages/English.isl", "Languages/Spanish.isl", "Languages/German.isl",
        "Languages/Italian.isl", "Languages/French.isl",  "Languages/English.isl",
        "Languages/English.isl", "Languages/English.isl", "Languages/English.isl"};
    for (std::uint8_t index = 0; index < std::size(expected); ++index) {
        LanguageIndex = index;
        EXPECT_EQ(LanguageFilePath(), expected[index]) << int(index);
    }
    // LanguageFilePath reads the global index, so it is put back for the tests that follow.
    LanguageIndex = 0;
}

} // namespace
