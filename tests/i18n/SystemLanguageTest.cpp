/*
 * Tests two lookups and one query of the language setup. LocaleTextFor turns a locale name into a
 * text such as its language's English name. LanguageIndexForName turns such a name into a table
 * index by the known word it contains. SystemWideLocaleName must not follow the process's locale
 * variables. A text that is too long comes back empty, and an empty name falls to index 7, so the
 * two lookups chain into a usable index.
 */
#include "i18n/SystemLanguage.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(SystemLanguage, EnglishNamesMapByTheFirstWordTheyContain) {
    // Matching ignores case ("JAPANESE" gives 6) and finds a word anywhere in the name ("Swiss
    // German" gives 2). A name with no known word, the empty name and "C" all fall to 7, the same
    // index as "Dutch".
    const std::pair<const char*, int> cases[] = {
        {"English", 0},
        {"German", 2},
        {"Swiss German", 2},
        {"Spanish", 1},
        {"Italian", 3},
        {"French", 4},
        {"Chinese", 5},
        {"Japanese", 6},
        {"JAPANESE", 6},
        {"Dutch", 7},
        {"", 7},
        {"C", 7},
        // Two of the words: the earlier row of the table wins, not the earlier position.
        {"Spanish German", 2},
        {"French English", 0},
    };
    for (const auto& [name, index] : cases)
        EXPECT_EQ(snipora::LanguageIndexForName(name), index) << name;
}

TEST(SystemLanguage, LocaleNamesGiveTheLanguageInEnglish) {
    const std::pair<const char*, const char*> cases[] = {
        {"de_DE.UTF-8", "German"},
        {"ja_JP.UTF-8", "Japanese"},
        {"nl_NL", "Dutch"},
        {"zh_CN.GB2312", "Chinese"},
        {"fr_CA@euro", "French"},
        {"en_US.UTF-8", "English"},
        {"C", "C"},
    };
    for (const auto& [locale, english] : cases)
        EXPECT_EQ(snipora::LocaleTextFor(locale, LOCALE_SENGLANGUAGE), english) << locale;
    // Any query other than LOCALE_SENGLANGUAGE gives an empty text for this locale.
    EXPECT_EQ(snipora::LocaleTextFor("de_DE.UTF-8", 0x1002), "");
}

// The query has room for 18 characters: a longer name reads as none, even with a known word.
TEST(SystemLanguage, NamesOfNineteenCharactersOrMoreCountAsEmpty) {
    EXPECT_EQ(snipora::LocaleTextFor("tzm_MA", LOCALE_SENGLANGUAGE), "");
    // The empty text then maps like any unknown name, to 7.
    EXPECT_EQ(snipora::LanguageIndexForName(snipora::LocaleTextFor("tzm_MA", LOCALE_SENGLANGUAGE)),
              7);
}

TEST(SystemLanguage, TheProcessLocaleDoesNotDecide) {
    // Read before the variables change, as the value to compare against.
    const std::string systemWide = snipora::SystemWideLocaleName();
    const char* const variables[] = {"LC_ALL", "LC_CTYPE", "LANG"};
    std::vector<std::pair<const char*, std::string>> saved;
    for (const char* variable : variables) {
        if (const char* value = std::getenv(variable))
            saved.emplace_back(variable, value);
        // The third argument 1 overwrites a value that is already set.
        setenv(variable, "ja_JP.UTF-8", 1);
    }
    EXPECT_EQ(snipora::SystemWideLocaleName(), systemWide);
    // Unsetting all three first leaves unset those that had no value; only the saved ones are set
    // again.
    for (const char* variable : variables)
        unsetenv(variable);
    for (const auto& [variable, value] : saved)
        setenv(variable, value.c_str(), 1);
}

} // namespace
