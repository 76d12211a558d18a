#pragma once

#include <cstdint>
#include <string>

// The current interface language, 0 to 7: 0 English, 1 Spanish, 2 German, 3 Italian,
// 4 French; 5 and 6 a Chinese or Japanese system, 7 no choice stored. 5 to 7 use the English
// file.
extern std::uint8_t LanguageIndex;

// Reads the settings file into LanguageIndex: 7 when the file, the entry or a usable integer
// is missing; negative values become 0, values above 7 become 7.
void LoadLanguageSetting(const std::string& appDir);
// Writes LanguageIndex to the settings file (section "LANGUAGE", key "Default").
// Throws std::runtime_error("Unable to write to <path>") when the file cannot be written.
void SaveLanguageSetting(const std::string& appDir);
// As SaveLanguageSetting, but only where the file holds no choice yet: the built-in texts
// choose no language, so a choice made with the language files outlives starts without them.
void SaveLanguageSettingUnlessChosen(const std::string& appDir);
// The language file of LanguageIndex, relative to the program's folder.
std::string LanguageFilePath();

namespace snipora {

// Whether a program in this folder was installed for the system (under /usr, /opt and the
// like, or under this build's install prefix) rather than copied somewhere as a portable copy.
bool IsSystemProgramFolder(const std::string& folder);
// "Snipora.ini" beside the program while its folder takes files and is no system folder, as a
// portable copy has it; otherwise "Snipora/Snipora.ini" in the user's configuration folder
// ($XDG_CONFIG_HOME, by default ~/.config), since an installed program's folder belongs to the
// system.
std::string SettingsFilePath(const std::string& appDir);

} // namespace snipora
