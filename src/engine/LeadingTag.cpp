/*
 * Reads the ID3v2 tag at a source's start as raw bytes, from its header's declared size, so it can
 * be copied unchanged; any doubt yields an empty tag rather than an error.
 */
#include "engine/LeadingTag.h"

#include "base/FileFailure.h"
#include "engine/MpegFrame.h"

#include <algorithm>
#include <sys/stat.h>

namespace snipora {

std::vector<std::uint8_t> LeadingId3v2(SourceFile& source) {
    const std::uint8_t* header = source.Bytes(0, Id3v2HeaderSize);
    if (header == nullptr || !IsWellFormedId3v2Header(header))
        return {};
    const std::int64_t whole = Id3v2WholeSize(header);
    // Up to 256 MB by its header: a broken or hostile file must not make us allocate that.
    if (whole > source.Size())
        return {};
    std::vector<std::uint8_t> tag;
    tag.reserve(static_cast<std::size_t>(whole));
    // A piece may hold less than the rest of the tag, so pieces are gathered until the whole size;
    // an empty piece means the source ended early.
    while (static_cast<std::int64_t>(tag.size()) < whole) {
        const auto bytes = source.BytesFrom(static_cast<std::int64_t>(tag.size()));
        if (bytes.empty())
            return {};
        const auto take = std::min<std::size_t>(bytes.size(), whole - tag.size());
        tag.insert(tag.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(take));
    }
    return tag;
}

std::vector<std::uint8_t> ReadLeadingId3v2(const std::string& path) {
    struct stat st {};
    // Only a name that exists and is not a regular file gets an empty tag here; a failed stat goes
    // on to SourceFile, whose error becomes ReadError.
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        return {};
    try {
        SourceFile source(path);
        return LeadingId3v2(source);
    } catch (const std::system_error& error) {
        throw ReadError(error.code().value(), path);
    }
}

} // namespace snipora
