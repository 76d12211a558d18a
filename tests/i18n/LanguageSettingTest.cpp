#include "i18n/LanguageSetting.h"
#include "base/ProfileFile.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace snipora;

namespace {

class LanguageSettingSave : public testing::Test {
protected:
    void TearDown() override { LanguageIndex = 0; }
    TempFolder folder;
};

TEST_F(LanguageSettingSave, WritesTheIndexAsDecimalAndKeepsOtherEntries) {
    const std::string path = folder / "Snipora.ini";
    WriteFile(path, "[Window]\r\nLeft=10\r\n[language]\r\ndefault=6\r\n");
    LanguageIndex = 7;

    SaveLanguageSetting(folder.Path());

    EXPECT_EQ(ReadText(path), "[Window]\r\nLeft=10\r\n[language]\r\ndefault=7\r\n");
}

TEST_F(LanguageSettingSave, CreatesTheFileWithIndexZero) {
    SaveLanguageSetting(folder.Path());
    EXPECT_EQ(Profile::ReadString(folder / "Snipora.ini", "LANGUAGE", "Default", ""), "0");
}

TEST_F(LanguageSettingSave, FailedWriteThrowsWithThePath) {
    WriteFile(folder / "plainfile", "");
    const std::string appDir = folder / "plainfile/";
    try {
        SaveLanguageSetting(appDir);
        FAIL() << "expected an error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), ("Unable to write to " + appDir + "Snipora.ini").c_str());
    }
}

} // namespace
