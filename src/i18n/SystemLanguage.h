#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The locale information kind of a language's English name.
constexpr unsigned LOCALE_SENGLANGUAGE = 0x1001;

// The system-wide locale's value of a locale information kind; empty for other kinds and
// for a value that needs 19 characters or more.
std::string LocaleText(unsigned kind);
// The language index the system's language maps to: 0 to 6, or 7 for none of the known ones.
std::uint8_t SystemLanguageIndex();

namespace snipora {

// The system-wide locale as the system's settings name it ("de_DE.UTF-8"), whatever the
// process's environment says; "C" when they name none.
std::string SystemWideLocaleName();
// LocaleText for a locale name.
std::string LocaleTextFor(std::string_view localeName, unsigned kind);
// The first of "english", "german", "spanish", "french", "italian", "chinese", "japan" that
// the name contains, without regard to ASCII case, as a language index; 7 for none.
std::uint8_t LanguageIndexForName(std::string_view englishName);

} // namespace snipora
