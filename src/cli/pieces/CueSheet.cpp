/*
 * Turns a cue sheet's bytes or file into a CueSheet and matches sheets to audio inputs.
 * ReadCueSheetFile reads a regular file of at most MaxCueSheetBytes and passes the bytes to
 * ReadCueSheet. ReadCueSheet hands them to AsUtf8, which picks UTF-16, UTF-8 or the Windows code
 * page and refuses UTF-32 and NUL bytes; ScanCueSheet then parses the UTF-8 text, and the sheet
 * name is set on its result. CueNamesFile compares the FILE line's name with an input path, and
 * CueBeside looks on disk for a sheet next to an input. The unnamed-namespace helpers do the
 * encoding checks, conversions and name splitting these need.
 */
#include "cli/pieces/CueSheet.h"

#include "base/AnsiCodePage.h"
#include "base/AsciiText.h"
#include "base/Descriptor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace snipora {
namespace {

// Checks for well-formed UTF-8. Lead bytes C0, C1 and F5 to FF are refused, and overlong forms,
// surrogates and code points above U+10FFFF are refused through the second-byte limits below. For
// example, E0 80 80 fails because E0 needs a second byte of at least A0.
bool IsUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80                    ? 1
                                   : lead >= 0xC2 && lead <= 0xDF ? 2
                                   : lead >= 0xE0 && lead <= 0xEF ? 3
                                   : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                                  : 0;
        // A sequence cut off at the end of the text fails here, before any byte past the end is
        // read.
        if (length == 0 || i + length > text.size())
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        }
        // Only the second byte decides the overlong and range cases. For a one-byte character it
        // is taken as 0, and no lead in the check below can match.
        const auto second = static_cast<unsigned char>(length > 1 ? text[i + 1] : 0);
        if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) ||
            (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F))
            return false;
        i += length;
    }
    return true;
}

// Encodes one code point as one to four UTF-8 bytes. Its only caller passes values up to 0x10FFFF
// and replaces lone surrogates before they reach it.
void AppendUtf8(std::string& text, char32_t c) {
    if (c < 0x80) {
        text += static_cast<char>(c);
    } else if (c < 0x800) {
        text += static_cast<char>(0xC0 | c >> 6);
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        text += static_cast<char>(0xE0 | c >> 12);
        text += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | c >> 18);
        text += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        text += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// A surrogate without its other half becomes U+FFFD.
std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
    // Reads the 16-bit unit at byte i in the chosen order. For example, bytes 41 00 give U+0041
    // little-endian and U+4100 big-endian.
    const auto unit = [&](std::size_t i) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        return static_cast<char32_t>(bigEndian ? first << 8 | second : second << 8 | first);
    };
    std::string text;
    text.reserve(bytes.size());
    // Steps two bytes at a time, so an odd trailing byte would be passed over; AsUtf8 refuses odd
    // lengths before calling.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const char32_t c = unit(i);
        // A high surrogate is paired only when a whole unit follows it. For example, D83D DE00
        // gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
        if (c >= 0xD800 && c <= 0xDBFF && i + 3 < bytes.size()) {
            const char32_t low = unit(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                AppendUtf8(text, 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00));
                // Also steps over the low surrogate; the loop header adds the other two bytes.
                i += 2;
                continue;
            }
        }
        AppendUtf8(text, c >= 0xD800 && c <= 0xDFFF ? 0xFFFD : c);
    }
    return text;
}

// Utf8OrCodePage leaves the choice between UTF-8 and the code page to the IsUtf8 test in AsUtf8.
enum class Encoding { Utf8OrCodePage, Utf16LittleEndian, Utf16BigEndian };

// From the byte order mark, else from the first character: a sheet begins with a keyword or a
// blank, and in UTF-16 those have a zero byte on one side.
Encoding EncodingOf(std::string_view& bytes) {
    // Removes the byte order mark from the caller's view, so the later conversion starts after it.
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        bytes.remove_prefix(3);
        return Encoding::Utf8OrCodePage;
    }
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
        // FF FE marks little-endian and FE FF marks big-endian.
        const bool bigEndian = bytes[0] == '\xFE';
        bytes.remove_prefix(2);
        return bigEndian ? Encoding::Utf16BigEndian : Encoding::Utf16LittleEndian;
    }
    // Without a mark, 'T' in UTF-16LE is 54 00. So a non-zero byte followed by a zero byte means
    // little-endian, and the reverse means big-endian.
    if (bytes.size() >= 2 && bytes[0] != '\0' && bytes[1] == '\0')
        return Encoding::Utf16LittleEndian;
    if (bytes.size() >= 2 && bytes[0] == '\0' && bytes[1] != '\0')
        return Encoding::Utf16BigEndian;
    return Encoding::Utf8OrCodePage;
}

std::string AsUtf8(std::string_view bytes, int codePage, const std::string& sheetName) {
    if (bytes.starts_with(std::string_view("\xFF\xFE\0\0", 4)) ||
        bytes.starts_with(std::string_view("\0\0\xFE\xFF", 4)))
        throw CueSheetError(sheetName, 0, "it is written in UTF-32; save it as UTF-8 or UTF-16");
    const Encoding encoding = EncodingOf(bytes);
    if (encoding != Encoding::Utf8OrCodePage) {
        if (bytes.size() % 2 != 0)
            throw CueSheetError(sheetName, 0,
                                "it reads as UTF-16 but ends in half a character; is it cut "
                                "short?");
        std::string text = Utf16ToUtf8(bytes, encoding == Encoding::Utf16BigEndian);
        // A zero code unit converts to a NUL byte, so input with one is refused after conversion
        // as well as before.
        if (text.find('\0') != std::string::npos)
            throw CueSheetError(sheetName, 0, "it holds NUL characters; it is no cue sheet");
        return text;
    }
    if (bytes.find('\0') != std::string_view::npos)
        throw CueSheetError(sheetName, 0, "it holds NUL bytes; it is no cue sheet");
    // Valid UTF-8 is returned unchanged; only other bytes go through the code page.
    if (IsUtf8(bytes))
        return std::string(bytes);
    // A codePage of 0 selects the number AnsiCodePage::Number reports. The selection object lives
    // until ToUtf8 has returned.
    AnsiCodePage::ScopedSelection selection(codePage ? codePage : AnsiCodePage::Number());
    return AnsiCodePage::ToUtf8(bytes);
}

// Cue sheets are a few kilobytes; anything far larger is some other file given by mistake.
constexpr std::size_t MaxCueSheetBytes = 1 << 20;

// Returns the part after the last of the given separators, or the whole path when none appears.
// For example, "C:\Music\SET.MP3" split at both slash kinds gives "SET.MP3".
std::string_view NameOf(std::string_view path, std::string_view slashes) {
    const std::size_t slash = path.find_last_of(slashes);
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The name without its last ending; a name that is all ending ("".mp3") has none.
std::string_view Stem(std::string_view name) {
    // For example, "set.mp3" gives "set", while ".mp3" stays ".mp3" because its dot is at index 0.
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot);
}

// Endings are compared dot included and without regard to ASCII case, so ".FLAC" matches.
bool IsAudioEnding(std::string_view ending) {
    static constexpr std::array<std::string_view, 20> Endings = {
        ".wav",  ".flac", ".ape", ".wv",   ".tta", ".tak", ".aiff", ".aif", ".aifc", ".m4a",
        ".alac", ".ogg",  ".oga", ".opus", ".mp3", ".mp2", ".mpc",  ".wma", ".ofr",  ".shn"};
    for (std::string_view audio : Endings) {
        if (EqualIgnoringAsciiCase(ending, audio))
            return true;
    }
    return false;
}

} // namespace

CueSheet ReadCueSheet(std::string_view bytes, int codePage, const std::string& sheetName) {
    // The name is set after scanning, so every returned sheet carries the caller's name, even an
    // empty one.
    CueSheet sheet = ScanCueSheet(AsUtf8(bytes, codePage, sheetName), sheetName);
    sheet.name = sheetName;
    return sheet;
}

CueSheet ReadCueSheetFile(const std::string& path, int codePage) {
    // Non-blocking, so that a FIFO given as the cue sheet is refused instead of waited on.
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat st {};
    // An open failure and an fstat failure give the same message, built from errno.
    if (file.fd < 0 || ::fstat(file.fd, &st) != 0)
        throw CueSheetError(path, 0, std::string("cannot read it: ") + std::strerror(errno));
    // Directories, devices and FIFOs are refused here, before any read.
    if (!S_ISREG(st.st_mode))
        throw CueSheetError(path, 0, "it is not a regular file");
    std::string bytes;
    char buffer[65536];
    // Reads until end of file and retries reads interrupted by a signal.
    for (ssize_t got; (got = ::read(file.fd, buffer, sizeof buffer)) != 0;) {
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw CueSheetError(path, 0, std::string("cannot read it: ") + std::strerror(errno));
        bytes.append(buffer, static_cast<std::size_t>(got));
        // Checked after each chunk, so at most one buffer beyond MaxCueSheetBytes is held before
        // the throw.
        if (bytes.size() > MaxCueSheetBytes)
            throw CueSheetError(path, 0, "it is too large for a cue sheet");
    }
    // The path serves as the sheet name in every later message.
    return ReadCueSheet(bytes, codePage, path);
}

bool CueNamesFile(const CueSheet& sheet, const std::string& inputPath) {
    // The sheet's name is split at both slash kinds because sheets may hold Windows paths; the
    // input path is split at '/' only.
    const std::string_view named = NameOf(sheet.fileName, "/\\");
    const std::string_view input = NameOf(inputPath, "/");
    if (EqualIgnoringAsciiCase(named, input))
        return true;
    // Otherwise the named file needs an audio ending and the input's stem. For example, "SET.flac"
    // matches "/music/set.mp3", but "set.txt" does not.
    const std::string_view stem = Stem(named);
    return stem.size() < named.size() && IsAudioEnding(named.substr(stem.size())) &&
           EqualIgnoringAsciiCase(stem, Stem(input));
}

std::string CueBeside(const std::string& inputPath) {
    const std::size_t slash = inputPath.rfind('/');
    const std::size_t dot = inputPath.rfind('.');
    // The last ending is dropped only when its dot lies in the final path component and does not
    // start it. So "dir/set.mp3" gives "dir/set", while "dir/.mp3" and "a.b/set" stay whole.
    const std::string stem =
        dot != std::string::npos && (slash == std::string::npos || dot > slash + 1)
            ? inputPath.substr(0, dot)
            : inputPath;
    // Candidates are tried in this order and the first regular file is returned. With no ending
    // dropped, the first two candidates equal the last two.
    for (const std::string& candidate :
         {stem + ".cue", stem + ".CUE", inputPath + ".cue", inputPath + ".CUE"}) {
        struct stat st {};
        if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode))
            return candidate;
    }
    return {};
}

} // namespace snipora
