/*
 * Decides before a join whether the inputs can play as one stream. Each input must open, must not
 * be the output, and must begin with an MP3 frame that is not free format; its StreamFormat then
 * has to match the first input's in version, layer, sample rate and channel group. Differs
 * supplies the message both here and for each frame in Join, so the two checks use one rule.
 */
#include "engine/JoinStreams.h"

#include "engine/SourceFile.h"
#include "engine/StreamLayout.h"

#include <system_error>

namespace snipora {

namespace {

using Kind = FileFailure::Kind;

// Stereo and joint stereo frames may alternate in one stream; decoders take both alike.
std::uint8_t ChannelGroup(const std::uint8_t header[4]) {
    // The channel mode is the top two bits of byte 3; joint stereo (1) is folded into stereo (0),
    // e.g. 0x40 >> 6 = 1 gives group 0.
    const auto mode = static_cast<std::uint8_t>(header[3] >> 6);
    return mode == 1 ? 0 : mode;
}

const char* ChannelText(std::uint8_t group) {
    switch (group) {
    case 2:
        return "dual channel";
    case 3:
        return "mono";
    default:
        return "stereo";
    }
}

std::string VersionText(MpegVersion version) {
    return version == MpegVersion::Mpeg1   ? "MPEG-1"
           : version == MpegVersion::Mpeg2 ? "MPEG-2"
                                           : "MPEG-2.5";
}

bool FreeFormat(const std::uint8_t header[4]) {
    // A bitrate index of zero in the top four bits of byte 2 means free format.
    return (header[2] >> 4) == 0;
}

std::optional<StreamFormat> FormatOf(const std::string& name, const std::string& output,
                                     FileFailure& failure) {
    try {
        SourceFile source(name);
        // An input that is the output file itself is refused before it is read.
        if (source.IsFile(output)) {
            failure = {Kind::SameFile, 0, name};
            return std::nullopt;
        }
        const StreamStart start = FindFirstFrame(source);
        if (start.isMp3 && FreeFormat(start.header.data())) {
            failure = {Kind::StreamRefused, 0,
                       name + ": free-format frames, whose lengths no header gives"};
            return std::nullopt;
        }
        const std::optional<FrameHeader> frame =
            start.isMp3 ? ReadFrameHeader(start.header.data()) : std::nullopt;
        if (!frame) {
            failure = {Kind::NotMp3, 0, name + ": not an MP3 file"};
            return std::nullopt;
        }
        StreamFormat format = StreamFormat::Of(*frame, start.header.data());
        format.input = name;
        return format;
    } catch (const std::system_error& error) {
        // Any system error while opening or reading gives SourceNotOpened with its text.
        failure = {Kind::SourceNotOpened, error.code().value(), error.what()};
        return std::nullopt;
    }
}

} // namespace

StreamFormat StreamFormat::Of(const FrameHeader& frame, const std::uint8_t header[4]) {
    StreamFormat format;
    std::copy(header, header + 4, format.header.begin());
    format.version = frame.version;
    format.layer = frame.layer;
    format.sampleRate = frame.sampleRate;
    format.samplesPerFrame = frame.samplesPerFrame;
    format.channels = ChannelGroup(header);
    return format;
}

// Version, layer, sample rate and channel group are compared in that order; only the first
// mismatch is told.
std::string StreamFormat::Differs(const FrameHeader& frame, const std::uint8_t header[4]) const {
    const std::string where = " where " + input + " is ";
    if (frame.version != version)
        return "is " + VersionText(frame.version) + where + VersionText(version);
    if (frame.layer != layer)
        return "is Layer " + std::to_string(frame.layer) + where + "Layer " + std::to_string(layer);
    if (frame.sampleRate != sampleRate)
        return "is at " + std::to_string(frame.sampleRate) + " Hz" + where + "at " +
               std::to_string(sampleRate) + " Hz";
    if (const std::uint8_t group = ChannelGroup(header); group != channels)
        return std::string("is ") + ChannelText(group) + where + ChannelText(channels);
    return {};
}

std::optional<StreamFormat> CheckJoinable(const JoinRequest& request, FileFailure& failure) {
    std::optional<StreamFormat> first;
    for (const std::string& name : request.inputs) {
        const std::optional<StreamFormat> format = FormatOf(name, request.output, failure);
        if (!format)
            return std::nullopt;
        if (!first) {
            first = format;
            continue;
        }
        // Differs reads only these fields and the header's channel bits, so a frame built from the
        // later input's format is enough.
        FrameHeader frame;
        frame.version = format->version;
        frame.layer = format->layer;
        frame.sampleRate = format->sampleRate;
        if (const std::string differs = first->Differs(frame, format->header.data());
            !differs.empty()) {
            failure = {Kind::StreamRefused, 0, name + " " + differs};
            return std::nullopt;
        }
    }
    // Reached only when every input matched; the first input's format then describes the stream.
    return first;
}

} // namespace snipora
