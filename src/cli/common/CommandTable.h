#pragma once

#include "cli/common/CommandLine.h"

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace snipora {

// The two programs: snipora-cut runs what the engine and base can do on the C library alone;
// snipora-cut-pieces, which loads the decoder and TagLib, runs the rest.
enum class Program { Cut, Pieces };

struct CommandEntry {
    Command command;
    std::string_view word; // one word for it: "cut", "split"
    std::string_view name; // how messages and the manual call it: "a single clip"
    Program program;
    std::string_view synopsis; // what follows "snipora-cut" in the usage lines
    std::string_view summary;  // what it does, for --help and the manual
    std::size_t minFiles = 0;
    std::size_t maxFiles = 0; // SIZE_MAX: any number
    // The combinations the option table cannot say; throws UsageError.
    void (*check)(const CommandLine& line) = nullptr;
};

// The commands an option goes with, one bit each.
using CommandSet = unsigned;
constexpr CommandSet Commands(std::initializer_list<Command> commands) {
    CommandSet set = 0;
    for (const Command command : commands)
        set |= 1u << static_cast<unsigned>(command);
    return set;
}
constexpr bool Takes(CommandSet set, Command command) {
    return (set & Commands({command})) != 0;
}

// What an option's value is; completion offers file names for File and Folder.
enum class ValueKind {
    None,           // a flag
    Time,           // a time or length: 500 (ms), 30s, 500ms, 1.5min, 1h, 1:02.5
    Instant,        // a time, or with --exact a sample number (441000smp)
    TimeList,       // times separated by commas
    Count,          // a whole number
    Number,         // a decimal number
    OptionalNumber, // a decimal number after '=' in the same word, or nothing
    Text,           // any text
    File,
    Folder,
    Template,
};

struct OptionEntry {
    std::string_view name; // "--start"
    ValueKind kind;
    std::string_view valueName; // "T", shown in help: "--start T"
    CommandSet commands;        // the commands that take it
    // The command that the option asks for (--info, --split-at); others are options of one.
    bool selects = false;
    Command selected = Command::Cut;
    std::string_view section; // the heading it is listed under in --help
    std::string_view help;    // its help line; '\n' starts a continued line
    // Reads value (empty for a flag) into line; throws UsageError without the option's name,
    // which the parser puts in front.
    void (*apply)(CommandLine& line, std::string_view value);
};

std::span<const CommandEntry> CommandEntries();
std::span<const OptionEntry> OptionEntries();
const CommandEntry& EntryOf(Command command);
// Nothing when no option has that name. Where two commands give one name different meanings
// (--album: a tag text, or one gain for all files), the entry that goes with command, else the
// last one.
const OptionEntry* FindOption(std::string_view name, Command command = Command::Cut);
// "--silences or a split": the commands of a set by name, for messages.
std::string CommandNames(CommandSet commands);

} // namespace snipora
