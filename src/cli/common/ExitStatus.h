#pragma once

#include <string_view>

namespace snipora {

// Exit statuses scripts can rely on.
enum ExitStatus : int {
    ExitOk = 0,
    ExitNothingToDo = 1, // not an MP3 file, no audio in the range, no pause
    ExitUsage = 2,       // options, times, cue sheets, lists, templates
    ExitIoError = 3,     // an input cannot be read or an output cannot be written
};
// The name the code has long used for the second.
inline constexpr ExitStatus ExitFailed = ExitNothingToDo;

struct ExitStatusMeaning {
    ExitStatus status;
    std::string_view meaning;
};

// What each status means, for --help, the manual and the README.
inline constexpr ExitStatusMeaning ExitStatusMeanings[] = {
    {ExitOk, "done"},
    {ExitNothingToDo, "nothing to do: not an MP3 file, no audio in the range, no pause found"},
    {ExitUsage, "usage: an option, time, cue sheet, list or name template is wrong (the file\n"
                "and line named), then \"Try 'snipora-cut --help'.\""},
    {ExitIoError, "input or output: an input cannot be read or an output cannot be written"},
};

} // namespace snipora
