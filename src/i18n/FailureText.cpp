/*
 * Turns a FileFailure into a reason in the user's language. Each kind maps to a language-file key
 * and a built-in Chinese text; for NotRegularFile the mapping also depends on the kind of file
 * named in about. FailureText looks the key up in a text table, puts the failure's about into the
 * first "%s" and appends the system error text where the entry says so. A kind without an entry,
 * or a key without text, falls back to FileFailure::Text(). Open and play failures use two keys of
 * their own outside the table, with English fallbacks.
 */
#include "i18n/FailureText.h"

#include "base/AnsiCodePage.h"
#include "base/ProfileFile.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace snipora {
namespace {

using Kind = FileFailure::Kind;

struct TFailureEntry {
    Kind kind;
    // For NotRegularFile: the kind of file found, as the failure names it.
    const char* about;
    // A key of the [Messages] section; two kinds may share one, as RangeRefused and StreamRefused
    // do.
    const char* key;
    // The built-in text, with "%s" where the failure's about goes.
    const char* chinese;
    // Whether the system's error text follows, as FileFailure::Text() has it.
    bool systemText;
};

// A kind added later without an entry here still reads in English.
constexpr TFailureEntry Entries[] = {
    {Kind::NoFileName, nullptr, "Ms_FailNoFileName", "不是文件名", false},
    {Kind::NoFolder, nullptr, "Ms_FailNoFolder", "无法创建：文件夹 %s 不存在", true},
    {Kind::FolderNotWritable, nullptr, "Ms_FailFolderNotWritable", "无法创建：文件夹 %s 不可写",
     true},
    {Kind::NameTooLong, nullptr, "Ms_FailNameTooLong", "无法创建：文件名太长", true},
    {Kind::IsFolder, nullptr, "Ms_FailIsFolder", "是一个文件夹；请给出文件名", false},
    {Kind::NotRegularFile, "a character device", "Ms_FailCharDevice",
     "是字符设备，不是普通文件；它保持原样", false},
    {Kind::NotRegularFile, "a block device", "Ms_FailBlockDevice",
     "是块设备，不是普通文件；它保持原样", false},
    {Kind::NotRegularFile, "a FIFO", "Ms_FailFifo", "是命名管道，不是普通文件；它保持原样", false},
    {Kind::NotRegularFile, "a socket", "Ms_FailSocket", "是套接字，不是普通文件；它保持原样",
     false},
    {Kind::NotRegularFile, "a special file", "Ms_FailSpecialFile",
     "是特殊文件，不是普通文件；它保持原样", false},
    {Kind::DeletedFile, nullptr, "Ms_FailDeletedFile", "指向已删除的文件；什么也没有写入", false},
    {Kind::WriteProtected, nullptr, "Ms_FailWriteProtected", "受写保护；它保持原样", true},
    {Kind::MountPoint, nullptr, "Ms_FailMountPoint", "上面挂载着文件系统，无法替换；它保持原样",
     true},
    {Kind::CannotCreate, nullptr, "Ms_FailCannotCreate", "无法在文件夹 %s 中创建", true},
    {Kind::CannotReplace, nullptr, "Ms_FailCannotReplace", "无法替换；它保持原样", true},
    {Kind::WriteError, nullptr, "Ms_FailWriteError", "无法写入", true},
    {Kind::ReadError, nullptr, "Ms_FailReadError", "无法写入：无法读取 %s", true},
    {Kind::SameFile, nullptr, "Ms_FailSameFile", "是输入文件；请换一个文件名", false},
    {Kind::SourceGone, nullptr, "Ms_FailSourceGone", "无法写入：%s 已不存在", false},
    {Kind::NotMp3, nullptr, "Ms_FailNotMp3", "无法写入：没有打开MP3文件", false},
    {Kind::NoAudio, nullptr, "Ms_FailNoAudio", "未写入：所选范围内没有音频", false},
    {Kind::RangeRefused, nullptr, "Ms_FailRefused", "未写入：%s", false},
    {Kind::StreamRefused, nullptr, "Ms_FailRefused", "未写入：%s", false},
};

// These keys stand outside Entries because no FileFailure kind leads to them.
constexpr const char* OpenKey = "Ms_FailOpen";
constexpr const char* OpenChinese = "无法读取";
constexpr const char* OpenEnglish = "cannot be read";
constexpr const char* PlayKey = "Ms_FailPlay";
constexpr const char* PlayChinese = "无法播放";
constexpr const char* PlayEnglish = "cannot be played";

// The first entry of the failure's kind whose about is null or equal to the failure's. A
// NotRegularFile whose about matches none of the five gives no entry, and with it the English
// text.
const TFailureEntry* EntryOf(const FileFailure& failure) {
    for (const TFailureEntry& entry : Entries)
        if (entry.kind == failure.kind && (!entry.about || failure.about == entry.about))
            return &entry;
    return nullptr;
}

// Error 0 adds nothing, so a failure without an error number reads the same whether or not its
// entry asks for system text.
std::string SystemText(int error) {
    return error == 0 ? std::string() : std::string(" (") + std::strerror(error) + ")";
}

std::optional<std::string> Lookup(const TFailureTexts& texts, const std::string& key) {
    const auto found = texts.find(key);
    // An empty text counts as missing, so a key left blank falls back to the default.
    if (found == texts.end() || found->second.empty())
        return std::nullopt;
    return found->second;
}

} // namespace

const std::vector<std::string>& FailureKeys() {
    // Built once. A key shared by several entries, such as Ms_FailRefused, appears once, at its
    // first entry, and the open and play keys come last.
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> all;
        for (const TFailureEntry& entry : Entries)
            if (std::find(all.begin(), all.end(), entry.key) == all.end())
                all.emplace_back(entry.key);
        all.emplace_back(OpenKey);
        all.emplace_back(PlayKey);
        return all;
    }();
    return keys;
}

TFailureTexts BuiltInFailureTexts() {
    TFailureTexts texts;
    for (const TFailureEntry& entry : Entries)
        texts[entry.key] = entry.chinese;
    texts[OpenKey] = OpenChinese;
    texts[PlayKey] = PlayChinese;
    return texts;
}

TFailureTexts ReadFailureTexts(const std::string& languageFile) {
    TFailureTexts texts;
    for (const std::string& key : FailureKeys()) {
        // Every known key is looked up, so the result holds only the keys the file gives non-empty
        // text.
        const std::string text = Profile::ReadString(languageFile, "Messages", key, "");
        if (!text.empty())
            texts[key] = AnsiCodePage::ToUtf8(text);
    }
    return texts;
}

std::string FailureText(const FileFailure& failure, const TFailureTexts& texts) {
    const TFailureEntry* entry = EntryOf(failure);
    const std::optional<std::string> text = entry ? Lookup(texts, entry->key) : std::nullopt;
    if (!text)
        return failure.Text();
    std::string reason = *text;
    // Only the first "%s" is filled; a text without one leaves about out.
    if (const std::size_t at = reason.find("%s"); at != std::string::npos)
        reason.replace(at, 2, failure.about);
    // Whether the system text follows comes from the entry, so a language file cannot change it.
    return entry->systemText ? reason + SystemText(failure.error) : reason;
}

std::string OpenFailureText(int error, const TFailureTexts& texts) {
    // A missing or empty text falls back to English; the error text follows in either case unless
    // error is 0.
    return Lookup(texts, OpenKey).value_or(OpenEnglish) + SystemText(error);
}

std::string PlayFailureText(const std::string& deviceText, const TFailureTexts& texts) {
    const std::string reason = Lookup(texts, PlayKey).value_or(PlayEnglish);
    // An empty device text adds no parentheses.
    return deviceText.empty() ? reason : reason + " (" + deviceText + ")";
}

} // namespace snipora
