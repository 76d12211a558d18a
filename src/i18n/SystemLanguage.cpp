/*
 * Finds the system's language by reading the system-wide locale from the locale configuration
 * files. QLocale then names that language in English, and the name is matched against a fixed word
 * table to get a language index. LocaleText and SystemLanguageIndex chain these steps in that
 * order.
 */
#include "i18n/SystemLanguage.h"

#include "base/AnsiCodePage.h"

#include <QLocale>

#include <fstream>
#include <iterator>

namespace snipora {
namespace {

// The locale query gets room for 18 characters and the terminating zero.
constexpr std::size_t LocaleTextRoom = 19;

std::string ReadFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as empty.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

std::string SystemWideLocaleName() {
    // The first file that yields a locale name wins; "C" is the answer when neither does.
    for (const char* path : {"/etc/locale.conf", "/etc/default/locale"}) {
        std::string name = snipora::AnsiCodePage::LocaleFromSettings(ReadFile(path));
        if (!name.empty())
            return name;
    }
    return "C";
}

std::string LocaleTextFor(std::string_view localeName, unsigned kind) {
    if (kind != LOCALE_SENGLANGUAGE)
        return {};
    const QString name = QString::fromUtf8(localeName.data(), qsizetype(localeName.size()));
    // QLocale names the language in English; "C" and names it does not know give "C".
    const std::string english = QLocale::languageToString(QLocale(name).language()).toStdString();
    // A name of 19 characters or more yields empty text, which LanguageIndexForName maps to 7.
    return english.size() < LocaleTextRoom ? english : std::string();
}

std::uint8_t LanguageIndexForName(std::string_view englishName) {
    std::string lower(englishName);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    // Matching is by substring in table order, so "Japanese" matches "japan" and gives 6. The
    // first word found decides.
    static constexpr std::pair<std::string_view, std::uint8_t> table[] = {
        {"english", 0}, {"german", 2},  {"spanish", 1}, {"french", 4},
        {"italian", 3}, {"chinese", 5}, {"japan", 6}};
    for (const auto& [word, index] : table)
        if (lower.find(word) != std::string::npos)
            return index;
    return 7;
}

} // namespace snipora

std::string LocaleText(unsigned kind) {
    return snipora::LocaleTextFor(snipora::SystemWideLocaleName(), kind);
}

std::uint8_t SystemLanguageIndex() {
    return snipora::LanguageIndexForName(LocaleText(LOCALE_SENGLANGUAGE));
}
