/*
 * Turns the argument list into a CommandLine in two passes. The first pass only guesses the
 * command, so FindOption can resolve options whose meaning depends on it. The second pass collects
 * options with their values and the file names. The command is then fixed from the choosing
 * options, and each option is checked against it and applied in order. The file count is checked
 * next, and the command's own check runs last.
 */
#include "cli/common/CommandLine.h"

#include "cli/common/CommandTable.h"
#include "cli/common/UsageError.h"

#include <algorithm>

namespace snipora {

namespace {

// value views args and stays empty when the option has none.
struct Given {
    const OptionEntry* option;
    std::string_view value;
};

// The command the options ask for; a single clip when none does.
// --normalize beside an option that asks for a split normalizes the pieces.
bool NormalizesASplit(Command one, Command other) {
    return (one == Command::Split && other == Command::Normalize) ||
           (one == Command::Normalize && other == Command::Split);
}

// Split and normalize together choose split in either order. Any other two different choosing
// options throw, while the same one twice is allowed.
Command CommandOf(const std::vector<Given>& given) {
    const OptionEntry* selector = nullptr;
    for (const Given& g : given) {
        if (!g.option->selects)
            continue;
        if (selector != nullptr && NormalizesASplit(selector->selected, g.option->selected)) {
            if (g.option->selected == Command::Split)
                selector = g.option;
            continue;
        }
        if (selector != nullptr && selector->selected != g.option->selected)
            throw UsageError(std::string(selector->name) + " and " + std::string(g.option->name) +
                             " ask for different commands; give one");
        selector = g.option;
    }
    return selector ? selector->selected : Command::Cut;
}

void CheckFiles(const CommandEntry& command, const std::vector<std::string_view>& files) {
    // An empty argument is rejected before the count is checked.
    if (std::ranges::find(files, std::string_view()) != files.end())
        throw UsageError("a file name is empty");
    if (files.size() < command.minFiles) {
        if (command.command == Command::Cut)
            throw UsageError("INPUT and OUTPUT are both needed");
        throw UsageError(std::string(command.name) +
                         (command.maxFiles == 1 ? " takes exactly one FILE" : " needs an INPUT"));
    }
    if (files.size() > command.maxFiles)
        throw UsageError(command.maxFiles == 1
                             ? std::string(command.name) + " takes exactly one FILE"
                             : "too many files given");
}

} // namespace

CommandLine ParseCommandLine(const std::vector<std::string_view>& args) {
    std::vector<Given> given;
    std::vector<std::string_view> files;
    bool optionsEnded = false;
    // An option's meaning may depend on the command (--album), and the option that chooses the
    // command may come after it.
    Command asked = Command::Cut;
    // This pass stops at "--" and looks up every word, values and file names too. A later choosing
    // option replaces an earlier one, except that normalize never replaces split; conflicts are
    // only reported later by CommandOf.
    for (const std::string_view arg : args) {
        if (arg == "--")
            break;
        const OptionEntry* option = FindOption(arg.substr(0, arg.find('=')));
        if (option != nullptr && option->selects && !NormalizesASplit(asked, option->selected))
            asked = option->selected;
        else if (option != nullptr && option->selects && option->selected == Command::Split)
            asked = Command::Split;
    }
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // A lone "-" counts as a file name, as does every word after "--".
        if (optionsEnded || !arg.starts_with('-') || arg == "-") {
            files.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        const std::size_t equals = arg.find('=');
        const std::string_view name = arg.substr(0, equals);
        const OptionEntry* option = FindOption(name, asked);
        if (option == nullptr)
            throw UsageError("unknown option: " + std::string(name));
        // Help and the version answer at once, whatever else the line holds.
        if (option->selects &&
            (option->selected == Command::Help || option->selected == Command::Version)) {
            // Only the words before it have been checked: an unknown option or missing value
            // earlier still throws.
            CommandLine line;
            line.What = option->selected;
            return line;
        }
        std::string_view value;
        if (option->kind == ValueKind::None) {
            if (equals != std::string_view::npos)
                throw UsageError(std::string(option->name) + " takes no value");
        } else if (option->kind == ValueKind::OptionalNumber) {
            // An optional number is read only from "=value", so the next word stays a word of its
            // own.
            if (equals != std::string_view::npos)
                value = arg.substr(equals + 1);
        } else if (equals != std::string_view::npos) {
            value = arg.substr(equals + 1);
        } else if (i + 1 < args.size()) {
            // A required value may be the next word even if it begins with '-'.
            value = args[++i];
        } else {
            throw UsageError(std::string(option->name) + " needs a value");
        }
        given.push_back({option, value});
    }

    CommandLine line;
    line.What = CommandOf(given);
    const CommandEntry& command = EntryOf(line.What);
    // Options are applied only now that the command is known, in the order given, and an error
    // from apply gets the option's name in front.
    for (const Given& g : given) {
        if (!Takes(g.option->commands, line.What))
            throw UsageError(std::string(g.option->name) + " does not go with " +
                             std::string(command.name) + " (only with " +
                             CommandNames(g.option->commands) + ")");
        try {
            g.option->apply(line, g.value);
        } catch (const UsageError& error) {
            throw UsageError(std::string(g.option->name) + ": " + error.what());
        }
    }
    CheckFiles(command, files);
    // Commands that take several inputs get every file; the others get the first two as Input and
    // Output, empty when missing.
    if (TakesInputs(line.What)) {
        line.Inputs.assign(files.begin(), files.end());
    } else {
        line.Input = files.empty() ? std::string() : std::string(files[0]);
        line.Output = files.size() > 1 ? std::string(files[1]) : std::string();
    }
    // The check runs after every option has been applied, so it sees the whole line.
    if (command.check)
        command.check(line);
    // --exact always turns Xing on.
    line.Xing = line.Xing || line.Exact;
    return line;
}

} // namespace snipora
