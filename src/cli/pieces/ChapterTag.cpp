/*
 * Builds an ID3v2 tag that carries chapters, using TagLib, and reads a tag's title. The source
 * tag's bytes are parsed through an in-memory MPEG file. Its CHAP and CTOC frames are replaced by
 * one CHAP per chapter and a single CTOC that lists their element ids. Each chapter's offsets must
 * include the tag's own size, so the tag is rendered again until that size stops changing.
 */
#include "cli/pieces/ChapterTag.h"

#include <taglib/attachedpictureframe.h>
#include <taglib/chapterframe.h>
#include <taglib/id3v2framefactory.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/tableofcontentsframe.h>
#include <taglib/tbytevectorstream.h>
#include <taglib/textidentificationframe.h>
#include <taglib/urllinkframe.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <stdexcept>

namespace snipora {

namespace {

// This is also the bound: Field replaces any value at or above it with it.
constexpr std::int64_t NoOffset = 0xFFFFFFFF;

TagLib::String Utf8(const std::string& text) {
    return TagLib::String(text, TagLib::String::UTF8);
}

// Ids run "chp1", "chp2" and so on. The same id ties a CHAP frame to its entry in the CTOC.
TagLib::ByteVector ElementId(std::size_t chapter) {
    return TagLib::ByteVector(("chp" + std::to_string(chapter)).c_str());
}

// A chapter's fields hold 32 bits; a time or offset past them says "none" rather than wrap.
unsigned int Field(std::int64_t value) {
    // For example, -1 or 5000000000 become 0xFFFFFFFF, while 1234 stays 1234.
    return value < 0 || value >= NoOffset ? static_cast<unsigned int>(NoOffset)
                                          : static_cast<unsigned int>(value);
}

TagLib::ID3v2::Frame* TitleFrame(const std::string& title) {
    // The frame is handed back as a raw pointer, for the frame lists and tags that receive it.
    auto frame = std::make_unique<TagLib::ID3v2::TextIdentificationFrame>(
        TagLib::ByteVector("TIT2"), TagLib::String::UTF8);
    frame->setText(Utf8(title));
    return frame.release();
}

// TIT2 is always present; WXXX appears only with a URL, and APIC only with an image, of picture
// type Other.
TagLib::ID3v2::FrameList EmbeddedFrames(const Chapter& chapter) {
    TagLib::ID3v2::FrameList frames;
    frames.append(TitleFrame(chapter.title));
    if (!chapter.url.empty()) {
        auto link = std::make_unique<TagLib::ID3v2::UserUrlLinkFrame>(TagLib::String::UTF8);
        link->setUrl(Utf8(chapter.url));
        frames.append(link.release());
    }
    if (!chapter.image.empty()) {
        auto picture = std::make_unique<TagLib::ID3v2::AttachedPictureFrame>();
        picture->setMimeType(Utf8(chapter.imageType));
        picture->setType(TagLib::ID3v2::AttachedPictureFrame::Other);
        picture->setPicture(TagLib::ByteVector(reinterpret_cast<const char*>(chapter.image.data()),
                                               static_cast<unsigned int>(chapter.image.size())));
        frames.append(picture.release());
    }
    return frames;
}

void PutChapters(TagLib::ID3v2::Tag& tag, const ChapterList& list, std::int64_t tagSize) {
    // RenderChapterTag calls this up to three times on the same tag. Removing the old frames first
    // keeps each rendering from adding a second set of chapters.
    tag.removeFrames("CHAP");
    tag.removeFrames("CTOC");
    auto toc = std::make_unique<TagLib::ID3v2::TableOfContentsFrame>(TagLib::ByteVector("toc"));
    toc->setIsTopLevel(true);
    toc->setIsOrdered(true);
    toc->addEmbeddedFrame(TitleFrame(list.title));
    for (std::size_t i = 0; i < list.chapters.size(); ++i) {
        const Chapter& chapter = list.chapters[i];
        toc->addChildElement(ElementId(i + 1));
        // The chapter's bytes count from after the tag, but the frame's offsets count from the
        // start of the file, hence the added tagSize.
        tag.addFrame(new TagLib::ID3v2::ChapterFrame(
            ElementId(i + 1), Field(chapter.startMs), Field(chapter.endMs),
            Field(chapter.startByte + tagSize), Field(chapter.endByte + tagSize),
            EmbeddedFrames(chapter)));
    }
    tag.addFrame(toc.release());
}

std::vector<std::uint8_t> Bytes(const TagLib::ByteVector& data) {
    return {reinterpret_cast<const std::uint8_t*>(data.data()),
            reinterpret_cast<const std::uint8_t*>(data.data()) + data.size()};
}

// The tag's frames read through TagLib's MPEG file over the bytes alone.
class ParsedTag {
public:
    // Members are built in declaration order: data first, then stream over data, then file over
    // stream. Reordering them would hand stream or file an object not yet built.
    explicit ParsedTag(std::span<const std::uint8_t> bytes)
        : data(reinterpret_cast<const char*>(bytes.data()),
               static_cast<unsigned int>(bytes.size())),
          stream(data), file(&stream, TagLib::ID3v2::FrameFactory::instance(), false) {}

    // Passing true makes TagLib create an empty tag when the bytes hold none.
    TagLib::ID3v2::Tag& Tag() { return *file.ID3v2Tag(true); }

private:
    TagLib::ByteVector data;
    TagLib::ByteVectorStream stream;
    TagLib::MPEG::File file;
};

// Returns the first TIT2 frame's text as UTF-8.
std::string TitleOf(const TagLib::ID3v2::FrameList& frames) {
    for (const TagLib::ID3v2::Frame* frame : frames)
        if (frame->frameID() == "TIT2")
            return frame->toString().to8Bit(true);
    return {};
}

} // namespace

std::vector<std::uint8_t> RenderChapterTag(std::span<const std::uint8_t> sourceTag,
                                           const ChapterList& list, Id3v2Version version) {
    // Any version other than V3 renders as ID3v2.4.
    const TagLib::ID3v2::Version tagVersion =
        version == Id3v2Version::V3 ? TagLib::ID3v2::v3 : TagLib::ID3v2::v4;
    ParsedTag parsed(sourceTag);
    // The offsets count from the start of the file, so they depend on the tag's size; their
    // fields keep their width, so a second rendering keeps the size of the first.
    std::int64_t tagSize = 0;
    // Trace: the first pass, with tagSize 0, renders say 2048 bytes. The second adds 2048 to each
    // offset and renders 2048 again, so it returns. A third pass allows one more change of size
    // before the throw.
    for (int rendering = 0; rendering < 3; ++rendering) {
        PutChapters(parsed.Tag(), list, tagSize);
        const std::vector<std::uint8_t> bytes = Bytes(parsed.Tag().render(tagVersion));
        if (static_cast<std::int64_t>(bytes.size()) == tagSize)
            return bytes;
        tagSize = static_cast<std::int64_t>(bytes.size());
    }
    throw std::logic_error("the chapter tag does not keep its size");
}

std::string TagTitle(std::span<const std::uint8_t> tag) {
    // An empty tag yields an empty title without being parsed.
    if (tag.empty())
        return {};
    ParsedTag parsed(tag);
    return TitleOf(parsed.Tag().frameList());
}

} // namespace snipora
