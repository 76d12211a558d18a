#pragma once

#include <string>
#include <string_view>

namespace snipora {

// What the command table says, for people: --help, the manual page snipora-cut(1) and the
// bash completion. The manual and completion are made at build time (snipora-cut-docs).
std::string HelpText();
std::string ManPage(std::string_view version);
std::string BashCompletion();

} // namespace snipora
