#pragma once

#include <signal.h>

namespace snipora {

// Names of files a run has made but not yet put in place. When TERM, INT or HUP ends the
// process, a handler removes them and then lets the signal take its default course, so an
// interrupted run leaves none behind. The handler is installed with the first name, and only
// for signals the program left at their default action: a handler of the program's own, or an
// ignored signal (nohup), stays as it is.
//
// Keep signals held (HeldSignals) from making a file until it is remembered, and from putting
// it in place until it is forgotten, so no signal falls in between.
// Returns a ticket for ForgetTemporaryName, or -1 when too many names are remembered at once
// (the file is then only removed by its owner).
int RememberTemporaryName(int folder, const char* name);
// A private folder `name` in `folder`, open as `inside`, whose files are named by their numbers
// from 0: the signal removes the first `files` of them (CountTemporaryFiles), then the folder.
int RememberTemporaryFolder(int folder, const char* name, int inside);
void CountTemporaryFiles(int ticket, int files);
void ForgetTemporaryName(int ticket);

// TERM, INT and HUP wait while one lives, and arrive when the last one ends.
class HeldSignals {
public:
    HeldSignals();
    ~HeldSignals();
    HeldSignals(const HeldSignals&) = delete;
    HeldSignals& operator=(const HeldSignals&) = delete;

private:
    sigset_t before;
};

} // namespace snipora
