#pragma once

#include "base/FileFailure.h"

#include <map>
#include <string>
#include <vector>

namespace snipora {

// Reasons a file was not written or opened, in one language: a text per key of a language
// file's [Messages] section ("Ms_FailSameFile"), UTF-8, with "%s" for the folder or file the
// failure concerns. The system's own error text is added as FileFailure::Text() adds it.
using TFailureTexts = std::map<std::string, std::string>;

// Every key, in the order the language files list them.
const std::vector<std::string>& FailureKeys();
// The built-in Chinese texts.
TFailureTexts BuiltInFailureTexts();
// The texts of a language file; keys it lacks or leaves empty are left out.
TFailureTexts ReadFailureTexts(const std::string& languageFile);

// The reason in the texts' language, to follow the name of the file asked for; English from
// FileFailure::Text() where the texts have none for it.
std::string FailureText(const FileFailure& failure, const TFailureTexts& texts);
// Why a file could not be opened for reading, from the system's error number.
std::string OpenFailureText(int error, const TFailureTexts& texts);
// Why a file that can be read could not be played; the sound device's own text follows.
std::string PlayFailureText(const std::string& deviceText, const TFailureTexts& texts);

} // namespace snipora
