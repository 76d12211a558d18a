/*
 * Produces the ID3v2 tag for a written piece: either a fresh tag, or the source's leading tag
 * bytes parsed with TagLib. Frames that describe the whole source stream are removed, text frames
 * are replaced with the piece's values, and the result is rendered as version 2.3 or 2.4.
 * ReadLeadingId3v2 supplies those source bytes by reading only the tag at the start of a file.
 */
#include "cli/Id3v2Render.h"

#include "base/Descriptor.h"
#include "base/FileFailure.h"

#include <taglib/id3v2framefactory.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/tbytevectorstream.h>
#include <taglib/textidentificationframe.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

namespace snipora {
namespace {

TagLib::String Utf8(const std::string& text) {
    return TagLib::String(text, TagLib::String::UTF8);
}

// UTF-8 in a version 2.4 tag; TagLib stores it as UTF-16 when it renders version 2.3.
void Replace(TagLib::ID3v2::Tag& tag, const char* id, const std::string& text) {
    // An empty value keeps whatever frame the source tag already had for this id.
    if (text.empty())
        return;
    tag.removeFrames(id);
    auto frame = std::make_unique<TagLib::ID3v2::TextIdentificationFrame>(TagLib::ByteVector(id),
                                                                          TagLib::String::UTF8);
    frame->setText(Utf8(text));
    // addFrame takes ownership, so the unique_ptr lets go of the frame only as it is handed over.
    tag.addFrame(frame.release());
}

void Apply(TagLib::ID3v2::Tag& tag, const PieceTags& tags, TrackNumber track) {
    // The length, the seek tables and the next tag's offset describe the source's whole audio
    // stream; in a piece they would be false, and players trust them for length and seeking.
    for (const char* wholeStream : {"TLEN", "MLLT", "ASPI", "SEEK"})
        tag.removeFrames(wholeStream);
    Replace(tag, "TIT2", tags.title);
    Replace(tag, "TPE1", tags.performer);
    Replace(tag, "TCOM", tags.songwriter);
    Replace(tag, "TALB", tags.album);
    Replace(tag, "TDRC", tags.date);
    Replace(tag, "TCON", tags.genre);
    // Written as number/count, for example 3/12; a number of 0 leaves the source's TRCK in place.
    if (track.number > 0)
        Replace(tag, "TRCK", std::to_string(track.number) + "/" + std::to_string(track.count));
}

std::vector<std::uint8_t> Bytes(const TagLib::ByteVector& data) {
    return {reinterpret_cast<const std::uint8_t*>(data.data()),
            reinterpret_cast<const std::uint8_t*>(data.data()) + data.size()};
}

TagLib::ID3v2::Version TagLibVersion(Id3v2Version version) {
    return version == Id3v2Version::V3 ? TagLib::ID3v2::v3 : TagLib::ID3v2::v4;
}

bool ReadAll(int fd, std::uint8_t* data, std::size_t n, const std::string& path) {
    while (n > 0) {
        const ssize_t got = ::read(fd, data, n);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw ReadError(errno, path);
        // End of file came before n bytes were read; the caller then treats the tag as absent.
        if (got == 0)
            return false;
        data += got;
        n -= static_cast<std::size_t>(got);
    }
    return true;
}

} // namespace

std::vector<std::uint8_t> RenderId3v2(std::span<const std::uint8_t> sourceTag,
                                      const PieceTags& tags, TrackNumber track,
                                      Id3v2Version version) {
    if (sourceTag.empty()) {
        TagLib::ID3v2::Tag tag;
        Apply(tag, tags, track);
        return Bytes(tag.render(TagLibVersion(version)));
    }
    TagLib::ByteVector data(reinterpret_cast<const char*>(sourceTag.data()),
                            static_cast<unsigned int>(sourceTag.size()));
    TagLib::ByteVectorStream stream(data);
    // The last argument skips reading audio properties, since the stream holds only tag bytes.
    TagLib::MPEG::File file(&stream, TagLib::ID3v2::FrameFactory::instance(), false);
    // Passing true creates an empty ID3v2 tag when the bytes do not hold one.
    TagLib::ID3v2::Tag* tag = file.ID3v2Tag(true);
    Apply(*tag, tags, track);
    return Bytes(tag->render(TagLibVersion(version)));
}

std::vector<std::uint8_t> ReadLeadingId3v2(const std::string& path) {
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.fd < 0)
        throw ReadError(errno, path);
    struct stat st {};
    if (::fstat(file.fd, &st) != 0)
        throw ReadError(errno, path);
    std::vector<std::uint8_t> tag(10);
    if (!ReadAll(file.fd, tag.data(), tag.size(), path))
        return {};
    // A tag starts with "ID3", neither version byte is 0xFF, and each size byte keeps its high bit
    // clear.
    const bool isTag = tag[0] == 'I' && tag[1] == 'D' && tag[2] == '3' && tag[3] != 0xFF &&
                       tag[4] != 0xFF && (tag[6] | tag[7] | tag[8] | tag[9]) < 0x80;
    if (!isTag)
        return {};
    // Seven bits from each of four bytes: 00 00 02 01 gives 2 << 7 | 1 = 257.
    const std::size_t size = (std::size_t{tag[6]} << 21) | (std::size_t{tag[7]} << 14) |
                             (std::size_t{tag[8]} << 7) | tag[9];
    const bool footer = (tag[5] & 0x10) != 0;
    // The 10-byte header plus the stated size, plus 10 more when footer flag 0x10 is set: 267
    // bytes for the size above, or 277 with a footer. Only a regular file's size is compared with
    // this; for other kinds of file it is used as is.
    const std::size_t whole = 10 + size + (footer ? 10 : 0);
    // Up to 256 MB by its header: a broken or hostile file must not make us allocate that.
    if (S_ISREG(st.st_mode) && whole > static_cast<std::size_t>(st.st_size))
        return {};
    tag.resize(whole);
    if (!ReadAll(file.fd, tag.data() + 10, tag.size() - 10, path))
        return {};
    return tag;
}

} // namespace snipora
