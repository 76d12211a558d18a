/*
 * Defines the two text-mode globals; nothing here sets them.
 */
#include "i18n/TextMode.h"

std::string AppDir;
bool UseBuiltInTexts = false;
