/*
 * Reads and writes the information frame at the head of an MP3 stream. ReadXingTag parses the
 * "Xing" or "Info" marker, then the counts, TOC and quality that its flags name. If the bytes
 * after those fields name an encoder, it also reads the LAME-style extension. BuildXingFrame does
 * the reverse: it picks a frame large enough for every field, lays the fields out in flag order
 * and ends with a CRC-16 over the frame up to the extension's last two bytes. All numbers are
 * big-endian, and the extension's delay and padding share three bytes as two 12-bit numbers.
 */
#include "engine/XingFrame.h"

#include "engine/Crc16.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace snipora {

namespace {

enum XingFlags : std::uint32_t { HasFrames = 1, HasBytes = 2, HasToc = 4, HasQuality = 8 };
// From the marker: marker, flags, frames, bytes, TOC, quality, then the extension.
constexpr std::int32_t ExtensionOffset = 120;
// Bytes 0 to 33 hold the fields ReadExtension reads; bytes 34 and 35 take the CRC that
// BuildXingFrame writes.
constexpr std::int32_t ExtensionSize = 36;

std::uint32_t Get32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

std::uint16_t Get16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] << 8 | p[1]);
}

void Put32(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v >> 24);
    p[1] = static_cast<std::uint8_t>(v >> 16);
    p[2] = static_cast<std::uint8_t>(v >> 8);
    p[3] = static_cast<std::uint8_t>(v);
}

void Put16(std::uint8_t* p, std::uint16_t v) {
    p[0] = static_cast<std::uint8_t>(v >> 8);
    p[1] = static_cast<std::uint8_t>(v);
}

// Encoders name themselves in the extension's first bytes ("LAME3.100", "Lavc59.37"); zero bytes
// or anything unprintable there means the space after the Xing fields holds no extension.
bool NamesAnEncoder(const std::uint8_t* encoder) {
    // Only the first four of the nine encoder bytes are checked, and each must be a printable
    // ASCII character other than a space.
    return std::all_of(encoder, encoder + 4, [](std::uint8_t c) { return c > 0x20 && c < 0x7F; });
}

LameExtension ReadExtension(const std::uint8_t* p) {
    LameExtension lame;
    std::memcpy(lame.encoder.data(), p, lame.encoder.size());
    lame.revisionAndMethod = p[9];
    lame.lowpass = p[10];
    lame.peak = Get32(p + 11);
    lame.radioGain = Get16(p + 15);
    lame.audiophileGain = Get16(p + 17);
    lame.flagsAndAth = p[19];
    lame.bitrate = p[20];
    // Delay is the top 12 bits of bytes 21 to 23 and padding the low 12: bytes 24 00 20 give a
    // delay of 0x240 = 576 and a padding of 0x020 = 32.
    lame.delay = p[21] << 4 | p[22] >> 4;
    lame.padding = (p[22] & 0x0F) << 8 | p[23];
    lame.misc = p[24];
    lame.mp3Gain = p[25];
    lame.presetAndSurround = Get16(p + 26);
    lame.musicLength = Get32(p + 28);
    lame.musicCrc = Get16(p + 32);
    return lame;
}

void WriteExtension(std::uint8_t* p, const LameExtension& lame) {
    std::memcpy(p, lame.encoder.data(), lame.encoder.size());
    p[9] = lame.revisionAndMethod;
    p[10] = lame.lowpass;
    Put32(p + 11, lame.peak);
    Put16(p + 15, lame.radioGain);
    Put16(p + 17, lame.audiophileGain);
    p[19] = lame.flagsAndAth;
    p[20] = lame.bitrate;
    // A value outside 0..4095 would spill into its neighbour's bits; when this throws, bytes 0 to
    // 20 are already written.
    if (lame.delay < 0 || lame.delay > MaxDeclaredSamples || lame.padding < 0 ||
        lame.padding > MaxDeclaredSamples)
        throw std::out_of_range("encoder delay or padding past 12 bits");
    p[21] = static_cast<std::uint8_t>(lame.delay >> 4);
    p[22] = static_cast<std::uint8_t>((lame.delay & 0x0F) << 4 | lame.padding >> 8);
    p[23] = static_cast<std::uint8_t>(lame.padding);
    p[24] = lame.misc;
    p[25] = lame.mp3Gain;
    Put16(p + 26, lame.presetAndSurround);
    Put32(p + 28, lame.musicLength);
    Put16(p + 32, lame.musicCrc);
}

} // namespace

std::optional<XingTag> ReadXingTag(const FrameHeader& frame, const std::uint8_t* bytes) {
    const std::int32_t marker = XingMarkerOffset(frame);
    // The marker and its four flag bytes must fit inside the frame.
    if (frame.length < marker + 8 || !IsXingMarker(bytes + marker))
        return std::nullopt;
    XingTag tag;
    tag.constantBitrate = std::memcmp(bytes + marker, "Info", 4) == 0;
    const std::uint32_t flags = Get32(bytes + marker + 4);
    std::int32_t at = marker + 8;
    // A flagged field that would run past the frame is left unset, and the next field is read from
    // the same offset.
    auto fits = [&](std::int32_t n) { return at + n <= frame.length; };
    if ((flags & HasFrames) && fits(4)) {
        tag.frames = Get32(bytes + at);
        at += 4;
    }
    if ((flags & HasBytes) && fits(4)) {
        tag.bytes = Get32(bytes + at);
        at += 4;
    }
    if ((flags & HasToc) && fits(100)) {
        tag.toc.emplace();
        std::memcpy(tag.toc->data(), bytes + at, 100);
        at += 100;
    }
    if ((flags & HasQuality) && fits(4)) {
        tag.quality = Get32(bytes + at);
        at += 4;
    }
    // The extension is looked for right after the last field read, so its place moves with the
    // flags.
    if (fits(ExtensionSize) && NamesAnEncoder(bytes + at))
        tag.lame = ReadExtension(bytes + at);
    return tag;
}

std::vector<std::uint8_t> BuildXingFrame(const std::uint8_t header[4], const XingTag& tag) {
    // Sets the protection bit, meaning no CRC, and clears the padding bit; version, rate, mode and
    // the other flags stay.
    std::uint8_t head[4] = {header[0], static_cast<std::uint8_t>(header[1] | 1),
                            static_cast<std::uint8_t>(header[2] & ~2), header[3]};
    std::optional<FrameHeader> frame = ReadFrameHeader(head);
    // The size needed is always the full 120 bytes of fields plus the extension, whatever the
    // counts. The bitrate index rises one step at a time until the frame is large enough, and 14
    // is the last index tried.
    while (frame && frame->length < XingMarkerOffset(*frame) + ExtensionOffset + ExtensionSize) {
        if ((head[2] >> 4) >= 14)
            throw std::invalid_argument("no bitrate gives a frame that holds an information tag");
        head[2] = static_cast<std::uint8_t>(head[2] + 0x10);
        frame = ReadFrameHeader(head);
    }
    // Reached when ReadFrameHeader refuses the header, either as given or at a raised bitrate.
    if (!frame)
        throw std::invalid_argument("not a frame header");

    // Zero-filled, so every byte the tag does not cover stays zero.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(frame->length), 0);
    std::memcpy(bytes.data(), head, 4);
    std::uint8_t* marker = bytes.data() + XingMarkerOffset(*frame);
    std::memcpy(marker, tag.constantBitrate ? "Info" : "Xing", 4);
    // A count left out takes its flag and its four bytes with it; readers find each field
    // after the ones the flags name.
    std::uint32_t flags = HasToc | HasQuality;
    if (tag.frames)
        flags |= HasFrames;
    if (tag.bytes)
        flags |= HasBytes;
    Put32(marker + 4, flags);
    std::uint8_t* at = marker + 8;
    for (const std::optional<std::uint32_t>& count : {tag.frames, tag.bytes}) {
        if (count) {
            Put32(at, *count);
            at += 4;
        }
    }
    if (tag.toc)
        std::memcpy(at, tag.toc->data(), 100);
    Put32(at + 100, tag.quality.value_or(0));
    std::uint8_t* extension = at + 104;
    // Without an extension, an all-zero one is written, and the CRC still follows it.
    WriteExtension(extension, tag.lame.value_or(LameExtension{}));
    // The CRC takes the extension's last two bytes and covers every byte from the frame header up
    // to them.
    std::uint8_t* tagCrc = extension + ExtensionSize - 2;
    Put16(tagCrc, Crc16(0, bytes.data(), static_cast<std::size_t>(tagCrc - bytes.data())));
    return bytes;
}

} // namespace snipora
