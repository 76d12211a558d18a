/*
 * Renders the command and option tables as three texts: the --help output, a roff manual page and
 * a bash completion script. Each walks CommandEntries and OptionEntries in table order. Options
 * are grouped by section, and sections are ordered by their first option. The help text and the
 * completion give help and version no usage line or case of their own, while the manual's synopsis
 * lists every command.
 */
#include "cli/common/CommandDocs.h"

#include "cli/common/CommandTable.h"
#include "cli/common/ExitStatus.h"

#include <algorithm>
#include <vector>

namespace snipora {

namespace {

// Help texts start at this column unless a usage is too wide to leave two spaces before it.
constexpr std::size_t HelpColumn = 24;

constexpr std::string_view TimesText =
    "T is milliseconds as a plain number (62500), a number with a unit (30s, 500ms, 1.5min,\n"
    "1h) or a time [[h:]m:]s[.fff] (0:01:02.5); with --exact a sample number too (441000smp).";

bool IsOwnCommand(const CommandEntry& entry) {
    return entry.command != Command::Help && entry.command != Command::Version;
}

// Always returns at least one line: "a\nb\n" gives "a", "b" and "", and an empty text gives one
// empty line. The views point into text, which must outlive them.
std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    for (std::size_t end; (end = text.find('\n')) != std::string_view::npos;) {
        lines.push_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    lines.push_back(text);
    return lines;
}

// Lets roff fill a paragraph itself: "a\nb" becomes "a b".
std::string Joined(std::string_view text) {
    std::string joined;
    for (std::string_view line : Lines(text))
        joined += (joined.empty() ? "" : " ") + std::string(line);
    return joined;
}

std::string Usage(const OptionEntry& option) {
    std::string usage = std::string(option.name);
    // An optional value is written in the same word: --normalize[=LUFS].
    if (!option.valueName.empty())
        usage +=
            (option.kind == ValueKind::OptionalNumber ? "" : " ") + std::string(option.valueName);
    return usage;
}

// The sections in the order of their first option.
std::vector<std::string_view> Sections() {
    std::vector<std::string_view> sections;
    for (const OptionEntry& option : OptionEntries()) {
        if (std::find(sections.begin(), sections.end(), option.section) == sections.end())
            sections.push_back(option.section);
    }
    return sections;
}

// Text that roff shows as it stands: backslashes and minus signs escaped, no line taken for a
// request.
std::string Roff(std::string_view text) {
    std::string roff;
    bool lineStart = true;
    for (const char c : text) {
        // A '.' or '\'' opening a line would start a roff request, so \& goes before it. lineStart
        // follows the newlines of the text itself.
        if (lineStart && (c == '.' || c == '\''))
            roff += "\\&";
        // \e prints a backslash and \- a plain minus, so option names copy out of the page as
        // typed.
        if (c == '\\')
            roff += "\\e";
        else if (c == '-')
            roff += "\\-";
        else
            roff += c;
        lineStart = c == '\n';
    }
    return roff;
}

std::string Words(const std::vector<std::string_view>& words, std::string_view between = " ") {
    std::string text;
    for (std::string_view word : words)
        text += (text.empty() ? "" : std::string(between)) + std::string(word);
    return text;
}

// Which command an option asks for, or which commands take it.
std::string UseOf(const OptionEntry& option) {
    // An option that chooses help or version goes with nothing else, since the parser answers at
    // once on it.
    if (!option.selects)
        return "Goes with " + CommandNames(option.commands) + ".";
    if (!IsOwnCommand(EntryOf(option.selected)))
        return "Alone.";
    return "Asks for " + std::string(EntryOf(option.selected).name) + ".";
}

} // namespace

std::string HelpText() {
    std::string text;
    for (const CommandEntry& entry : CommandEntries()) {
        // Only the first usage line says "usage:"; later ones are indented by its seven characters
        // so the commands line up.
        if (IsOwnCommand(entry))
            text += (text.empty() ? "usage: snipora-cut " : "       snipora-cut ") +
                    std::string(entry.synopsis) + "\n";
    }
    text += "       snipora-cut --help | --version\n";
    for (const CommandEntry& entry : CommandEntries()) {
        if (!entry.summary.empty())
            text += "\n" + std::string(entry.summary) + "\n";
    }
    for (std::string_view section : Sections()) {
        text += "\n" + std::string(section) + ":\n";
        for (const OptionEntry& option : OptionEntries()) {
            if (option.section != section)
                continue;
            std::string line = "  " + Usage(option);
            // A 7-character usage like "  --x N" gets 17 spaces to reach column 24. A 23-character
            // one gets two, so its help starts at column 25.
            line += line.size() + 2 <= HelpColumn ? std::string(HelpColumn - line.size(), ' ')
                                                  : std::string(2, ' ');
            for (std::string_view help : Lines(option.help)) {
                text += line + std::string(help) + "\n";
                line = std::string(HelpColumn, ' ');
            }
        }
    }
    text += "\n" + std::string(TimesText) + "\n\nExit status:\n";
    for (const ExitStatusMeaning& meaning : ExitStatusMeanings) {
        // "  0  " is five characters, matching the five-space indent of continuation lines for a
        // one-digit status.
        std::string line = "  " + std::to_string(meaning.status) + "  ";
        for (std::string_view part : Lines(meaning.meaning)) {
            text += line + std::string(part) + "\n";
            line = "     ";
        }
    }
    return text;
}

std::string ManPage(std::string_view version) {
    // .TH takes name, section 1, an empty date, the source with the version, and the manual's
    // name.
    std::string page = ".TH SNIPORA-CUT 1 \"\" \"snipora-cut " + Roff(version) +
                       "\" \"User Commands\"\n.SH NAME\nsnipora\\-cut \\- cut MP3 files into "
                       "clips and pieces without decoding\n.SH SYNOPSIS\n";
    for (const CommandEntry& entry : CommandEntries())
        page += ".B snipora\\-cut\n" + Roff(entry.synopsis) + "\n.br\n";
    page += ".SH DESCRIPTION\n";
    for (const CommandEntry& entry : CommandEntries()) {
        if (!entry.summary.empty())
            page += Roff(Joined(entry.summary)) + "\n.PP\n";
    }
    page += "snipora\\-cut runs help, \\-\\-info and single clips itself; it hands a split and "
            "\\-\\-silences to snipora\\-cut\\-pieces, which loads the decoder, cue sheet and "
            "tag libraries they need.\n.SH OPTIONS\n";
    for (std::string_view section : Sections()) {
        page += ".SS " + Roff(Joined(section)) + "\n";
        for (const OptionEntry& option : OptionEntries()) {
            if (option.section != section)
                continue;
            page += ".TP\n.B " + Roff(option.name);
            // An optional value is set in italics straight after the name, as in --help; a
            // required one goes in a quoted argument that begins with its space.
            if (option.kind == ValueKind::OptionalNumber)
                page += "\\fI" + Roff(option.valueName) + "\\fR";
            else if (!option.valueName.empty())
                page += " \" \\fI" + Roff(option.valueName) + "\\fR\"";
            // The help lines become one sentence with a full stop added, followed by UseOf's
            // sentence.
            page += "\n" + Roff(Joined(option.help)) + ". " + Roff(UseOf(option)) + "\n";
        }
    }
    page += ".SH TIMES\n" + Roff(Joined(TimesText)) + "\n.SH EXIT STATUS\n";
    for (const ExitStatusMeaning& meaning : ExitStatusMeanings)
        page += ".TP\n.B " + std::to_string(meaning.status) + "\n" + Roff(Joined(meaning.meaning)) +
                "\n";
    return page;
}

std::string BashCompletion() {
    std::vector<std::string_view> files, folders, values, selectors;
    for (const OptionEntry& option : OptionEntries()) {
        // The kind decides what the word after the option completes to: a file, a folder, or
        // nothing for any other value.
        if (option.kind == ValueKind::File)
            files.push_back(option.name);
        else if (option.kind == ValueKind::Folder)
            folders.push_back(option.name);
        else if (option.kind != ValueKind::None)
            values.push_back(option.name);
    }
    std::string script =
        "# bash completion for snipora-cut, made from its command table\n"
        "_snipora_cut() {\n"
        "    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n"
        "    COMPREPLY=()\n"
        "    case $prev in\n";
    if (!files.empty())
        script += "    " + Words(files, "|") +
                  ")\n        COMPREPLY=($(compgen -f -- \"$cur\")); "
                  "return ;;\n";
    if (!folders.empty())
        script += "    " + Words(folders, "|") +
                  ")\n        COMPREPLY=($(compgen -d -- \"$cur\")); "
                  "return ;;\n";
    // Returning with an empty reply keeps the option list from being offered where a value
    // belongs.
    if (!values.empty())
        script += "    " + Words(values, "|") + ")\n        return ;;\n";
    // The script scans the words before the cursor; ${word%%=*} drops an attached value, and a
    // later choosing option overrides an earlier one. The default is cut, as in the parser.
    script += "    esac\n"
              "    local command=cut word\n"
              "    for word in \"${COMP_WORDS[@]:1:COMP_CWORD-1}\"; do\n"
              "        case ${word%%=*} in\n";
    for (const OptionEntry& option : OptionEntries()) {
        if (option.selects && IsOwnCommand(EntryOf(option.selected)))
            script += "        " + std::string(option.name) +
                      ") command=" + std::string(EntryOf(option.selected).word) + " ;;\n";
    }
    script += "        esac\n"
              "    done\n"
              "    if [[ $cur != -* ]]; then\n"
              "        COMPREPLY=($(compgen -f -- \"$cur\"))\n"
              "        return\n"
              "    fi\n"
              "    local options\n"
              "    case $command in\n";
    for (const CommandEntry& entry : CommandEntries()) {
        if (!IsOwnCommand(entry))
            continue;
        std::vector<std::string_view> offered;
        for (const OptionEntry& option : OptionEntries()) {
            // Before any option has chosen the command, the options that choose one too.
            const bool choosesOne = entry.command == Command::Cut && option.selects;
            if (Takes(option.commands, entry.command) || choosesOne)
                offered.push_back(option.name);
        }
        script += "    " + std::string(entry.word) + ") options=\"" + Words(offered) + "\" ;;\n";
    }
    script += "    esac\n"
              "    COMPREPLY=($(compgen -W \"$options\" -- \"$cur\"))\n"
              "}\n"
              "complete -F _snipora_cut snipora-cut\n";
    return script;
}

} // namespace snipora
