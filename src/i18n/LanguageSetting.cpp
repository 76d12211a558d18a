/*
 * Keeps the interface language as an index in a settings file and maps that index to a language
 * file. SettingsFilePath picks the file beside the program when that folder takes files and is not
 * a system program location; otherwise it picks one under the user's configuration folder. Load,
 * save and save-unless-chosen each work the path out afresh through it. Loading clamps the stored
 * integer into LanguageIndex, which LanguageFilePath and the save functions then read.
 */
#include "i18n/LanguageSetting.h"

#include "base/ProfileFile.h"
#include "i18n/IntegerValue.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <stdexcept>
#include <system_error>
#include <unistd.h>

// Holds 0 until LoadLanguageSetting stores the clamped value from the settings file.
std::uint8_t LanguageIndex = 0;

namespace snipora {
namespace {

constexpr const char* SettingsFileName = "Snipora.ini";

bool FolderTakesFiles(const std::string& folder) {
    // access checks the process's real user, and creating a file in a folder needs both write and
    // search permission on it.
    return access(folder.c_str(), W_OK | X_OK) == 0;
}

// A lone "/" is kept so the root folder never becomes empty; "/home/u//" becomes "/home/u".
std::string WithoutTrailingSlashes(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

// A relative $XDG_CONFIG_HOME counts as unset, as the desktop's base-directory rules say.
std::string ConfigurationFolder() {
    // Order of preference: an absolute $XDG_CONFIG_HOME, then an absolute $HOME plus "/.config",
    // then the password database's home for the real user, and "/.config" as the last resort.
    if (const char* configHome = std::getenv("XDG_CONFIG_HOME"); configHome && configHome[0] == '/')
        return WithoutTrailingSlashes(configHome);
    if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        return WithoutTrailingSlashes(home) + "/.config";
    if (const passwd* user = getpwuid(getuid()); user && user->pw_dir)
        return WithoutTrailingSlashes(user->pw_dir) + "/.config";
    return "/.config";
}

// Compares whole path elements, not characters, so "/usr" is found under "/usr/bin" but not under
// "/usrlocal". The result is true when every element of place matches the start of folder.
bool IsUnder(const std::filesystem::path& folder, const std::filesystem::path& place) {
    const auto [mismatch, unused] =
        std::mismatch(place.begin(), place.end(), folder.begin(), folder.end());
    return mismatch == place.end();
}

} // namespace

bool IsSystemProgramFolder(const std::string& folder) {
    // Where packages and administrators put programs, and where this build installs itself.
    static const char* const places[] = {
        "/usr",   "/opt",  "/bin", "/sbin",      "/lib",       "/lib32",
        "/lib64", "/snap", "/app", "/nix/store", "/gnu/store", SNIPORA_INSTALLED_FOLDER};
    std::error_code ignored;
    // Symbolic links in the existing part of the path are resolved, so a link into /usr still
    // counts. On an error the result is empty and the lexical form is used instead.
    std::filesystem::path resolved = std::filesystem::weakly_canonical(folder, ignored);
    if (resolved.empty())
        resolved = std::filesystem::path(folder).lexically_normal();
    resolved = resolved.lexically_normal();
    for (const char* place : places) {
        const std::filesystem::path root = std::filesystem::path(place).lexically_normal();
        // "/" would contain every folder, so it is skipped. A relative or empty install folder is
        // also skipped, by the absolute test.
        if (root.is_absolute() && root != "/" && IsUnder(resolved, root))
            return true;
    }
    return false;
}

std::string SettingsFilePath(const std::string& appDir) {
    // Root may write into an installed program's folder, but a file left there would outlive
    // the package's removal.
    if (FolderTakesFiles(appDir) && !IsSystemProgramFolder(appDir))
        return appDir + SettingsFileName;
    return ConfigurationFolder() + "/Snipora/" + SettingsFileName;
}

} // namespace snipora

void LoadLanguageSetting(const std::string& appDir) {
    const std::string text =
        snipora::Profile::ReadString(snipora::SettingsFilePath(appDir), "LANGUAGE", "Default", "");
    // A missing or unparsable entry gives 7; a stored "12" clamps to 7 and "-3" clamps to 0.
    const std::int32_t value = snipora::ParseIntegerValue(text).value_or(7);
    LanguageIndex = static_cast<std::uint8_t>(value < 0 ? 0 : value > 7 ? 7 : value);
}

void SaveLanguageSetting(const std::string& appDir) {
    const std::string path = snipora::SettingsFilePath(appDir);
    // The configuration folder may not exist yet; a failure shows in the write below.
    std::error_code ignored;
    // Any failure here is ignored, since WriteString reports it below.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    if (!snipora::Profile::WriteString(path, "LANGUAGE", "Default", std::to_string(LanguageIndex)))
        throw std::runtime_error("Unable to write to " + path);
}

void SaveLanguageSettingUnlessChosen(const std::string& appDir) {
    const std::string stored =
        snipora::Profile::ReadString(snipora::SettingsFilePath(appDir), "LANGUAGE", "Default", "");
    // Only the parse is checked, so any integer counts as a choice, even one outside 0..7.
    if (!snipora::ParseIntegerValue(stored))
        SaveLanguageSetting(appDir);
}

std::string LanguageFilePath() {
    // Indexes 0 and 5 to 7 all fall to the default and use English.
    switch (LanguageIndex) {
    case 1:
        return "Languages/Spanish.isl";
    case 2:
        return "Languages/German.isl";
    case 3:
        return "Languages/Italian.isl";
    case 4:
        return "Languages/French.isl";
    default:
        return "Languages/English.isl";
    }
}
