/*
 * Turns reading errors, engine failure kinds and usage errors into the "snipora-cut: " lines and
 * exit statuses the header lists. ReportInputFailure first strips the file's name from an error's
 * text with ReadingReason, then ReportFailure puts it back in front, so the name appears once;
 * every printed text passes through Printable.
 */
#include "cli/common/Failure.h"

#include "base/AsciiText.h"
#include "cli/common/ExitStatus.h"

#include <string>

namespace snipora {

std::string Printable(std::string_view text) {
    return ReplaceControlCharacters(text, '?');
}

// Only a prefix that names exactly this file is recognised; a text with no such prefix, or naming
// another file, comes back as it stands.
std::string ReadingReason(std::string_view file, std::string_view what) {
    const std::string opened = "Cannot open " + std::string(file);
    const std::string read = "Cannot read " + std::string(file);
    std::string_view rest = what;
    std::string reason;
    if (what.starts_with(opened)) {
        rest.remove_prefix(opened.size());
        reason = "cannot be opened";
    } else if (what.starts_with(read)) {
        rest.remove_prefix(read.size());
        reason = "cannot be read";
    } else if (!file.empty() && what.starts_with(file)) {
        rest.remove_prefix(file.size());
    }
    if (rest.starts_with(": "))
        rest.remove_prefix(2);
    if (reason.empty())
        return std::string(rest);
    // With nothing after the prefix the reason stands alone: "Cannot read a.mp3" gives just
    // "cannot be read".
    return rest.empty() ? reason : reason + ": " + std::string(rest);
}

void ReportFailure(std::ostream& err, std::string_view file, std::string_view text) {
    err << "snipora-cut: ";
    if (!file.empty())
        err << Printable(file) << ": ";
    err << Printable(text) << "\n";
}

int ExitStatusFor(FileFailure::Kind kind) {
    using Kind = FileFailure::Kind;
    // Every kind not named here falls to the input-or-output status 3.
    switch (kind) {
    case Kind::None:
        return ExitOk;
    case Kind::NotMp3:
    case Kind::NoAudio:
    case Kind::StreamRefused:
        return ExitNothingToDo;
    case Kind::RangeRefused:
        return ExitUsage;
    default:
        return ExitIoError;
    }
}

int ReportUsage(std::ostream& err, std::string_view text) {
    err << "snipora-cut: " << Printable(text) << "\nTry 'snipora-cut --help'.\n";
    return ExitUsage;
}

int ReportInputFailure(std::ostream& err, std::string_view file, const std::exception& error) {
    ReportFailure(err, file, ReadingReason(file, error.what()));
    return ExitIoError;
}

} // namespace snipora
