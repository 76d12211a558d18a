#pragma once

#include "base/FileFailure.h"

#include <exception>
#include <ostream>
#include <string>
#include <string_view>

namespace snipora {

// Every failure either program reports is turned into its line and exit status here, so that
// a script sees the same status for the same fault whatever the command:
//   1  nothing to do: not an MP3 file, no audio in the range, no pause
//   2  usage: options, times, cue sheets, lists, templates
//   3  input or output: an input cannot be read or an output cannot be written
// A line reads "snipora-cut: FILE: what", without "FILE: " when no file is concerned.
void ReportFailure(std::ostream& err, std::string_view file, std::string_view text);

// text as it may go to a terminal: a control character (C0, DEL, or C1 in UTF-8) that a file
// name, option value or tag text brought in becomes '?', so that it cannot move the cursor,
// retitle the window or hide what was printed.
std::string Printable(std::string_view text);

// What the reading side says, without the file's name that the line puts in front already:
// "Cannot open a.mp3: No such file or directory" becomes "cannot be opened: No such file or
// directory".
std::string ReadingReason(std::string_view file, std::string_view what);

// The status for an engine's failure.
int ExitStatusFor(FileFailure::Kind kind);

// A usage error's line, then how to get help; returns 2.
int ReportUsage(std::ostream& err, std::string_view text);

// An input that could not be opened or read (a system error, or any failure no command
// expected), said of file once; returns 3.
int ReportInputFailure(std::ostream& err, std::string_view file, const std::exception& error);

} // namespace snipora
