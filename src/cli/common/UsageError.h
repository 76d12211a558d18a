#pragma once

#include <stdexcept>
#include <string>

namespace snipora {

// A command line that cannot be carried out as written; the text says what is wrong with it,
// and names the file at fault (a cue sheet, a list of times) when there is one.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    UsageError(const std::string& file, const std::string& text)
        : std::runtime_error(file + ": " + text), namesFile(true) {}

    bool NamesFile() const { return namesFile; }

private:
    bool namesFile = false;
};

} // namespace snipora
