/*
 * Maps the system locale to a Windows ANSI code page and converts text between that code page and
 * UTF-8 through iconv. Number gives the code page set by Select or ScopedSelection when it is
 * nonzero, and otherwise the one ForLocale derives once from SystemLocaleName, which reads locale
 * settings files before the environment. ToUtf8, FromUtf8 and CanHold all go through Convert,
 * which opens a new iconv descriptor on each call and puts a replacement in place of input it
 * cannot convert instead of stopping. IsLeadByte looks up a table per code page that is probed
 * through iconv on first use and then cached under a mutex.
 */
#include "base/AnsiCodePage.h"

#include "base/AsciiText.h"

#include <iconv.h>

#include <array>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace snipora::AnsiCodePage {
namespace {

// 0 means nothing is selected, so the system's code page applies. It is atomic so that Select and
// Number can run on different threads without a lock.
std::atomic<int> selected{0};

// Only the numbers listed here count as ANSI code pages; any other number gives nullptr, and
// IsAnsiCodePage and Select rely on that to reject it.
const char* IconvName(int codePage) {
    static const std::map<int, const char*> names{
        {874, "CP874"},   {932, "CP932"},   {936, "CP936"},   {949, "CP949"},   {950, "CP950"},
        {1250, "CP1250"}, {1251, "CP1251"}, {1252, "CP1252"}, {1253, "CP1253"}, {1254, "CP1254"},
        {1255, "CP1255"}, {1256, "CP1256"}, {1257, "CP1257"}, {1258, "CP1258"}};
    auto found = names.find(codePage);
    return found == names.end() ? nullptr : found->second;
}

// Owns one iconv descriptor and closes it on destruction, even when a conversion throws. Copying
// is deleted so that no two objects close the same descriptor, and the conversion operator lets
// the object be passed straight to iconv.
class Converter {
public:
    Converter(const char* to, const char* from) : cd(iconv_open(to, from)) {
        if (cd == reinterpret_cast<iconv_t>(-1))
            throw std::system_error(errno, std::generic_category(),
                                    std::string("iconv from ") + from + " to " + to);
    }
    ~Converter() { iconv_close(cd); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    operator iconv_t() const { return cd; }

private:
    iconv_t cd;
};

// Length of the UTF-8 sequence starting at text[0] as far as it is well formed, at least 1,
// so that skipping it never swallows a good character after a broken one.
std::size_t Utf8SequenceLength(std::string_view text) {
    // For the bytes E2 82 followed by 'A', the lead byte E2 expects 3 bytes, but 'A' & 0xC0 is
    // 0x40, not 0x80, so the length is 2 and 'A' is converted next. A stray continuation byte or
    // an ASCII byte gives 1.
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t expected = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    std::size_t length = 1;
    // The size check keeps a sequence that is cut short at the end of the text from being read
    // past its last byte.
    while (length < expected && length < text.size() &&
           (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
        ++length;
    return length;
}

// Converts with iconv, putting `replacement` in place of every input sequence that cannot be
// converted and going on after it.
std::string Convert(const char* to, const char* from, std::string_view input,
                    std::string_view replacement, bool inputIsUtf8, int* replaced = nullptr) {
    Converter cd(to, from);
    std::string output;
    std::array<char, 1024> buffer;
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    while (inLeft > 0) {
        char* out = buffer.data();
        std::size_t outLeft = buffer.size();
        const bool failed = iconv(cd, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1);
        // errno is saved at once, before the append can change it. Whatever iconv wrote before a
        // failure is kept in either case.
        const int error = errno;
        output.append(buffer.data(), out);
        // E2BIG only means the 1024-byte buffer filled, so the loop flushes it and continues from
        // where iconv stopped. A successful return means all input was consumed and inLeft is 0.
        if (!failed || error == E2BIG)
            continue;
        // On any other error the bad input is skipped: one byte for ANSI text, or the well-formed
        // part of a broken UTF-8 sequence, so that E2 82 gives one replacement and not two.
        const std::size_t skip = inputIsUtf8 ? Utf8SequenceLength({in, inLeft}) : 1;
        output += replacement;
        if (replaced)
            ++*replaced;
        in += skip;
        inLeft -= skip;
    }
    // A converter may hold back a character until it knows none follows (CP1258 combines).
    bool full;
    // Calling iconv with null input makes it emit any pending output. The call repeats while that
    // output fills the buffer.
    do {
        char* out = buffer.data();
        std::size_t outLeft = buffer.size();
        full = iconv(cd, nullptr, nullptr, &out, &outLeft) == static_cast<std::size_t>(-1) &&
               errno == E2BIG;
        output.append(buffer.data(), out);
    } while (full);
    return output;
}

// The bytes after which iconv waits for a second byte: exactly the lead bytes of the code page's
// double-byte characters as the conversions know them.
std::array<bool, 256> FindLeadBytes(int codePage) {
    std::array<bool, 256> lead{};
    const char* name = IconvName(codePage);
    Converter cd("UTF-8", name);
    // Only 0x80-0xFF are probed; ASCII bytes keep false.
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        char single = static_cast<char>(byte);
        char* in = &single;
        std::size_t inLeft = 1;
        std::array<char, 16> buffer;
        char* out = buffer.data();
        std::size_t outLeft = buffer.size();
        // Resets the descriptor before each probe so that nothing held from the previous byte
        // mixes with this one.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        // A lone byte that iconv reports as an incomplete sequence (EINVAL) needs a following byte
        // and so is a lead byte. A byte that converts alone, or is invalid, is not.
        lead[byte] = iconv(cd, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1) &&
                     errno == EINVAL;
    }
    return lead;
}

// Building a table takes 128 iconv calls, so each code page's table is built once and kept, and
// the mutex covers first uses on different threads. The returned reference stays valid because
// std::map never moves its elements when new ones are added.
const std::array<bool, 256>& LeadBytes(int codePage) {
    static std::mutex guard;
    static std::map<int, std::array<bool, 256>> tables;
    std::lock_guard lock(guard);
    auto found = tables.find(codePage);
    if (found == tables.end())
        found = tables.emplace(codePage, FindLeadBytes(codePage)).first;
    return found->second;
}

std::string Lower(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return result;
}

std::string Trimmed(std::string_view text) {
    return std::string(Trim(text, " \t\r"));
}

// A missing or unreadable file yields empty text, which LocaleFromSettings reads as setting
// nothing.
std::string ReadFile(const char* path) {
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Worked out once per process, on first use; later changes to the settings files or the
// environment are not seen.
int SystemNumber() {
    static const int number = ForLocale(SystemLocaleName());
    return number;
}

} // namespace

// For "sr_RS@latin": the language ends at '_', giving "sr"; the territory is "rs", taken from the
// rest up to '@'; the modifier is "latin"; so the result is 1250. "C" lowers to "c", which is in
// no table, so the result is 1252.
int ForLocale(std::string_view localeName) {
    const auto languageEnd = localeName.find_first_of("_.@");
    const std::string language = Lower(localeName.substr(0, languageEnd));
    std::string territory;
    // A territory is read only when '_' directly follows the language, so "en.UTF-8" leaves it
    // empty.
    if (languageEnd != std::string_view::npos && localeName[languageEnd] == '_') {
        const auto rest = localeName.substr(languageEnd + 1);
        territory = Lower(rest.substr(0, rest.find_first_of(".@")));
    }
    const auto at = localeName.find('@');
    const std::string modifier =
        at == std::string_view::npos ? "" : Lower(localeName.substr(at + 1));

    // Chinese, Serbian, Azeri and Uzbek depend on the territory or the script modifier, so they
    // are settled before the plain language table.
    if (language == "zh")
        return territory == "tw" || territory == "hk" || territory == "mo" ? 950 : 936;
    if (language == "sr")
        return modifier == "latin" || territory == "me" ? 1250 : 1251;
    if (language == "az" || language == "uz")
        return modifier == "cyrillic" ? 1251 : 1254;

    static const std::map<std::string, int, std::less<>> byLanguage{
        {"ja", 932},  {"ko", 949},   {"th", 874},   {"cs", 1250}, {"hu", 1250}, {"pl", 1250},
        {"ro", 1250}, {"sk", 1250},  {"sl", 1250},  {"hr", 1250}, {"sq", 1250}, {"bs", 1250},
        {"tk", 1250}, {"hsb", 1250}, {"dsb", 1250}, {"ru", 1251}, {"uk", 1251}, {"be", 1251},
        {"bg", 1251}, {"mk", 1251},  {"kk", 1251},  {"ky", 1251}, {"tt", 1251}, {"mn", 1251},
        {"ba", 1251}, {"sah", 1251}, {"tg", 1251},  {"el", 1253}, {"tr", 1254}, {"he", 1255},
        {"iw", 1255}, {"ar", 1256},  {"fa", 1256},  {"ur", 1256}, {"ug", 1256}, {"ckb", 1256},
        {"et", 1257}, {"lv", 1257},  {"lt", 1257},  {"vi", 1258}};
    const auto found = byLanguage.find(language);
    return found == byLanguage.end() ? 1252 : found->second;
}

// For the line export LANG="de_DE.UTF-8", the prefix and the quotes are removed, giving LANG =
// de_DE.UTF-8.
std::string LocaleFromSettings(std::string_view settingsText) {
    std::map<std::string, std::string, std::less<>> values;
    std::istringstream lines{std::string(settingsText)};
    for (std::string line; std::getline(lines, line);) {
        std::string entry = Trimmed(line);
        if (entry.rfind("export ", 0) == 0)
            entry = Trimmed(entry.substr(7));
        const auto equals = entry.find('=');
        // Blank lines, '#' comments and lines without '=' are skipped. A key that occurs again
        // overwrites its earlier value.
        if (entry.empty() || entry[0] == '#' || equals == std::string::npos)
            continue;
        std::string value = Trimmed(entry.substr(equals + 1));
        // Quotes are stripped only when both ends carry the same quote character, so "x' is kept
        // as written.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        values[Trimmed(entry.substr(0, equals))] = value;
    }
    // Keys are checked in priority order. An empty value, as in LC_ALL=, falls through to the next
    // key.
    for (const char* key : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const auto found = values.find(key);
        if (found != values.end() && !found->second.empty())
            return found->second;
    }
    return {};
}

// The system-wide settings files take precedence over the process environment, and "C" is used
// when nothing names a locale.
std::string SystemLocaleName() {
    for (const char* path : {"/etc/locale.conf", "/etc/default/locale"}) {
        std::string name = LocaleFromSettings(ReadFile(path));
        if (!name.empty())
            return name;
    }
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value)
            return value;
    }
    return "C";
}

int Number() {
    // The choice is read on every call, so a Select affects all conversions made after it.
    const int choice = selected.load();
    return choice ? choice : SystemNumber();
}

bool IsAnsiCodePage(int codePage) {
    return IconvName(codePage) != nullptr;
}

void Select(int codePage) {
    // 0 passes this check and returns callers to the system's code page.
    if (codePage != 0 && !IsAnsiCodePage(codePage))
        throw std::invalid_argument("not an ANSI code page: " + std::to_string(codePage));
    selected.store(codePage);
}

// The previous choice is saved before Select runs. If Select throws, the object is never
// constructed, the destructor does not run, and the selection is left as it was.
ScopedSelection::ScopedSelection(int codePage) : previous(selected.load()) {
    Select(codePage);
}

// Stores the saved value back, overwriting any Select made while this object was alive.
ScopedSelection::~ScopedSelection() {
    selected.store(previous);
}

std::string ToUtf8(std::string_view ansi) {
    return Convert("UTF-8", IconvName(Number()), ansi, "\xEF\xBF\xBD", false);
}

std::string FromUtf8(std::string_view utf8) {
    return Convert(IconvName(Number()), "UTF-8", utf8, "?", true);
}

bool CanHold(std::string_view utf8) {
    int replaced = 0;
    // The converted text is discarded; only the count of replacements matters.
    Convert(IconvName(Number()), "UTF-8", utf8, "?", true, &replaced);
    return replaced == 0;
}

bool IsLeadByte(unsigned char byte) {
    // Number is read on each call, so the lead-byte table follows the current selection.
    return LeadBytes(Number())[byte];
}

} // namespace snipora::AnsiCodePage
