#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace snipora {

// What the desktop program was asked for on its command line.
struct TStartOptions {
    bool Help = false;
    bool Version = false;
    bool LanguageFiles = false; // start with English texts and the language files
    int CodePage = 0;           // 0: the system's ANSI code page
    std::string File;           // empty: open nothing at start
};

class TStartOptionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The arguments after the program's name. Throws TStartOptionError for an unknown option, a
// code page that is not an ANSI code page, or more than one file.
TStartOptions ParseStartOptions(const std::vector<std::string>& arguments);

std::string StartHelpText();
std::string StartVersionText();

} // namespace snipora
