#include "cli/pieces/Id3v2Render.h"

#include "cli/common/TagDate.h"

#include <taglib/id3v2framefactory.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/relativevolumeframe.h>
#include <taglib/tbytevectorstream.h>
#include <taglib/textidentificationframe.h>

#include <memory>
#include <vector>

namespace snipora {
namespace {

TagLib::String Utf8(const std::string& text) {
    return TagLib::String(text, TagLib::String::UTF8);
}

// UTF-8 in a version 2.4 tag; TagLib stores it as UTF-16 when it renders version 2.3.
void Replace(TagLib::ID3v2::Tag& tag, const char* id, const std::string& text) {
    if (text.empty())
        return;
    tag.removeFrames(id);
    auto frame = std::make_unique<TagLib::ID3v2::TextIdentificationFrame>(TagLib::ByteVector(id),
                                                                          TagLib::String::UTF8);
    frame->setText(Utf8(text));
    tag.addFrame(frame.release());
}

// A track's loudness measured over the whole source: a player would level each piece by it
// and play one too loud, the next too soft. The album's values stay right for every piece.
bool IsTrackLoudness(const TagLib::ID3v2::Frame& frame) {
    if (const auto* text = dynamic_cast<const TagLib::ID3v2::UserTextIdentificationFrame*>(&frame))
        return text->description().upper().startsWith("REPLAYGAIN_TRACK_");
    if (const auto* volume = dynamic_cast<const TagLib::ID3v2::RelativeVolumeFrame*>(&frame))
        return volume->identification().upper() != "ALBUM";
    return frame.frameID() == "RVAD";
}

void DropTrackLoudness(TagLib::ID3v2::Tag& tag) {
    std::vector<TagLib::ID3v2::Frame*> dropped;
    for (TagLib::ID3v2::Frame* frame : tag.frameList())
        if (IsTrackLoudness(*frame))
            dropped.push_back(frame);
    for (TagLib::ID3v2::Frame* frame : dropped)
        tag.removeFrame(frame);
}

void Apply(TagLib::ID3v2::Tag& tag, const PieceTags& tags, TrackNumber track) {
    // The length, the seek tables, the next tag's offset and the chapters describe the source's
    // whole audio stream; in a piece they would be false, and players trust them for length,
    // seeking and chapter marks.
    for (const char* wholeStream : {"TLEN", "MLLT", "ASPI", "SEEK", "CHAP", "CTOC"})
        tag.removeFrames(wholeStream);
    DropTrackLoudness(tag);
    Replace(tag, "TIT2", tags.title);
    Replace(tag, "TPE1", tags.performer);
    Replace(tag, "TCOM", tags.songwriter);
    Replace(tag, "TALB", tags.album);
    // A date readers cannot parse is worse than none; a version 2.3 tag takes its TYER (and
    // TDAT) from this one.
    Replace(tag, "TDRC", Id3v2Timestamp(tags.date).value_or(""));
    Replace(tag, "TCON", tags.genre);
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
    TagLib::MPEG::File file(&stream, TagLib::ID3v2::FrameFactory::instance(), false);
    TagLib::ID3v2::Tag* tag = file.ID3v2Tag(true);
    Apply(*tag, tags, track);
    return Bytes(tag->render(TagLibVersion(version)));
}

} // namespace snipora
