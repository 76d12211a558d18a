/*
 * Reads the program's command-line arguments left to right into a TStartOptions and supplies the
 * help and version texts. An option may repeat, and a later code page replaces an earlier one, but
 * a second file name throws.
 */
#include "ui/StartOptions.h"

#include "base/AnsiCodePage.h"
#include "base/AsciiText.h"
#include "base/IntegerText.h"
#include "base/Version.h"

namespace snipora {
namespace {

// The text is trimmed of spaces before it is read, and the 0 to 65535 range is checked before the
// narrowing cast, so a huge number cannot wrap into a valid code page.
int CodePageArgument(const std::string& text) {
    const auto number = ReadInteger(Trim(text, " "));
    if (!number || *number < 0 || *number > 65535 ||
        !AnsiCodePage::IsAnsiCodePage(static_cast<int>(*number)))
        throw TStartOptionError("--codepage: not a Windows ANSI code page: " + text);
    return static_cast<int>(*number);
}

} // namespace

TStartOptions ParseStartOptions(const std::vector<std::string>& arguments) {
    TStartOptions options;
    bool filesOnly = false;
    // Both file routes below go through this lambda, so the second file throws whichever route
    // brought it.
    const auto setFile = [&options](const std::string& file) {
        if (!options.File.empty())
            throw TStartOptionError("only one file can be opened: " + file);
        options.File = file;
    };
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // An empty argument, a lone "-" and everything after "--" count as file names, so "--
        // --help" opens a file named "--help".
        if (filesOnly || argument.empty() || argument[0] != '-' || argument == "-") {
            setFile(argument);
        } else if (argument == "--") {
            filesOnly = true;
        } else if (argument == "--help" || argument == "-h") {
            options.Help = true;
        } else if (argument == "--version") {
            options.Version = true;
        } else if (argument == "--language-files") {
            options.LanguageFiles = true;
        } else if (argument == "--codepage") {
            // The value is the next argument, taken as it stands: "--codepage --help" fails as a
            // bad code page rather than setting Help.
            if (i + 1 == arguments.size())
                throw TStartOptionError("--codepage needs a code page number");
            options.CodePage = CodePageArgument(arguments[++i]);
        } else if (argument.rfind("--codepage=", 0) == 0) {
            options.CodePage = CodePageArgument(argument.substr(11));
        } else {
            throw TStartOptionError("unknown option: " + argument);
        }
    }
    return options;
}

std::string StartHelpText() {
    return R"(usage: Snipora [--codepage N] [--language-files] [FILE]
       Snipora --help | --version

Opens the window for cutting a time range out of an MP3 file; FILE is opened at start as
the Open button opens it.
  --codepage N       read and write the texts of ID3v1 tags in Windows code page N for
                     this run (874, 932, 936, 949, 950, 1250 to 1258), in place of the
                     system's ANSI code page: 936 for Chinese (GBK), 932 Japanese,
                     1251 Cyrillic, 1253 Greek, 1252 Western European
  --language-files   show English texts and choose the language from the language files
  --help             print this help and exit
  --version          print the version and exit
)";
}

std::string StartVersionText() {
    return std::string("Snipora ") + Version + "\n";
}

} // namespace snipora
