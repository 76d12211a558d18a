#pragma once

#include <string>

// The folder of the program file, ending in "/": marker pictures, the settings file and the
// language files lie there. The main window's start-up sets it.
extern std::string AppDir;
// True: every form shows its built-in Chinese texts; false: English texts and language files.
extern bool UseBuiltInTexts;
