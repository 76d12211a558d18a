#include "base/Version.h"
#include "cli/common/CommandDocs.h"

#include <fstream>
#include <iostream>
#include <string>

// Writes the manual page and the bash completion of snipora-cut, both made from its command
// table, so that neither can fall behind the options the program takes.
// Usage: snipora-cut-docs MAN_PAGE COMPLETION
int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: snipora-cut-docs MAN_PAGE COMPLETION\n";
        return 2;
    }
    const std::pair<const char*, std::string> files[] = {
        {argv[1], snipora::ManPage(snipora::Version)},
        {argv[2], snipora::BashCompletion()},
    };
    for (const auto& [path, text] : files) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        if (!(out << text) || !out.flush()) {
            std::cerr << "snipora-cut-docs: cannot write " << path << "\n";
            return 1;
        }
    }
    return 0;
}
