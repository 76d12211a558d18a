#include "cli/pieces/CueSheet.h"

#include "base/AnsiCodePage.h"
#include "base/AsciiText.h"
#include "base/Descriptor.h"

#include <libcue.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace snipora {
namespace {

bool IsUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80                    ? 1
                                   : lead >= 0xC2 && lead <= 0xDF ? 2
                                   : lead >= 0xE0 && lead <= 0xEF ? 3
                                   : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                                  : 0;
        if (length == 0 || i + length > text.size())
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        }
        const auto second = static_cast<unsigned char>(length > 1 ? text[i + 1] : 0);
        if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) ||
            (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F))
            return false;
        i += length;
    }
    return true;
}

std::string AsUtf8(std::string_view bytes, int codePage) {
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.remove_prefix(3);
    if (IsUtf8(bytes))
        return std::string(bytes);
    AnsiCodePage::ScopedSelection selection(codePage ? codePage : AnsiCodePage::Number());
    return AnsiCodePage::ToUtf8(bytes);
}

// libcue writes its parser's complaints, with wrong line numbers, to standard error; the
// caller gets ours instead.
class QuietStandardError {
public:
    QuietStandardError() : saved(::dup(2)) {
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved >= 0 && null >= 0)
            ::dup2(null, 2);
        if (null >= 0)
            ::close(null);
    }
    ~QuietStandardError() {
        if (saved >= 0) {
            ::dup2(saved, 2);
            ::close(saved);
        }
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int saved;
};

// Cue sheets are a few kilobytes; anything far larger is some other file given by mistake.
constexpr std::size_t MaxCueSheetBytes = 1 << 20;

struct CdDeleter {
    void operator()(Cd* cd) const { cd_delete(cd); }
};

std::string Text(const char* text) {
    return text ? text : "";
}

CueTexts TextsOf(Cdtext* cdtext, Rem* rem) {
    CueTexts texts;
    if (cdtext) {
        texts.title = Text(cdtext_get(PTI_TITLE, cdtext));
        texts.performer = Text(cdtext_get(PTI_PERFORMER, cdtext));
        texts.songwriter = Text(cdtext_get(PTI_SONGWRITER, cdtext));
    }
    if (rem)
        texts.date = Text(rem_get(REM_DATE, rem));
    return texts;
}

} // namespace

CueSheet ReadCueSheet(std::string_view bytes, int codePage) {
    if (bytes.find('\0') != std::string_view::npos)
        throw CueSheetError(0, "it holds NUL bytes; it is no cue sheet");
    const std::string utf8 = AsUtf8(bytes, codePage);
    const CueScan scan = ScanCueSheet(utf8);
    std::unique_ptr<Cd, CdDeleter> cd;
    {
        QuietStandardError quiet;
        cd.reset(cue_parse_string(utf8.c_str()));
    }
    if (!cd || cd_get_ntrack(cd.get()) != static_cast<int>(scan.tracks.size()))
        throw CueSheetError(0, "libcue cannot read it");

    CueSheet sheet;
    sheet.fileName = scan.fileName;
    sheet.disc = TextsOf(cd_get_cdtext(cd.get()), cd_get_rem(cd.get()));
    sheet.disc.genre = scan.genre;
    for (int i = 0; i < cd_get_ntrack(cd.get()); ++i) {
        const Track* track = cd_get_track(cd.get(), i + 1);
        const CueScan::Track& scanned = scan.tracks[static_cast<std::size_t>(i)];
        CueTrack& piece = sheet.tracks.emplace_back();
        piece.number = scanned.number;
        piece.line = scanned.start.line;
        piece.startFrames = track_get_index(track, 1);
        const long pregap = track_get_index(track, 0);
        if (pregap >= 0)
            piece.pregapFrames = pregap;
        if (piece.startFrames != scanned.start.frames ||
            piece.pregapFrames.has_value() != scanned.pregap.has_value())
            throw CueSheetError(scanned.line, "libcue cannot read this track; check its lines");
        piece.texts = TextsOf(track_get_cdtext(track), track_get_rem(const_cast<Track*>(track)));
        piece.texts.genre = scanned.genre;
    }
    return sheet;
}

CueSheet ReadCueSheetFile(const std::string& path, int codePage) {
    // Non-blocking, so that a FIFO given as the cue sheet is refused instead of waited on.
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat st {};
    if (file.fd < 0 || ::fstat(file.fd, &st) != 0)
        throw CueSheetError(0, "cannot read " + path + ": " + std::strerror(errno));
    if (!S_ISREG(st.st_mode))
        throw CueSheetError(0, path + " is not a regular file");
    std::string bytes;
    char buffer[65536];
    for (ssize_t got; (got = ::read(file.fd, buffer, sizeof buffer)) != 0;) {
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw CueSheetError(0, "cannot read " + path + ": " + std::strerror(errno));
        bytes.append(buffer, static_cast<std::size_t>(got));
        if (bytes.size() > MaxCueSheetBytes)
            throw CueSheetError(0, path + " is too large for a cue sheet");
    }
    return ReadCueSheet(bytes, codePage);
}

bool CueNamesFile(const CueSheet& sheet, const std::string& inputPath) {
    const std::size_t cueSlash = sheet.fileName.find_last_of("/\\");
    const std::size_t inputSlash = inputPath.rfind('/');
    return EqualIgnoringAsciiCase(
        cueSlash == std::string::npos ? sheet.fileName : sheet.fileName.substr(cueSlash + 1),
        inputSlash == std::string::npos ? inputPath : inputPath.substr(inputSlash + 1));
}

std::string CueBeside(const std::string& inputPath) {
    const std::size_t slash = inputPath.rfind('/');
    const std::size_t dot = inputPath.rfind('.');
    const std::string stem =
        dot != std::string::npos && (slash == std::string::npos || dot > slash + 1)
            ? inputPath.substr(0, dot)
            : inputPath;
    for (const std::string& candidate :
         {stem + ".cue", stem + ".CUE", inputPath + ".cue", inputPath + ".CUE"}) {
        struct stat st {};
        if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode))
            return candidate;
    }
    return {};
}

} // namespace snipora
