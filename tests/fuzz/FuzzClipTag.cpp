// Arbitrary bytes as the source's ID3v2 tag of a single clip (--keep-tags with tag options):
// either kept byte for byte, or taken apart into a tag whose header and frame sizes add up.
// The first byte tells how many of the following bytes are the title, so that texts which
// are no valid UTF-8 reach the version 2.3 encoder too.
#include "cli/common/ClipTag.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

namespace {

void Check(bool ok) {
    if (!ok)
        std::abort();
}

std::uint32_t SizeAt(const std::vector<std::uint8_t>& bytes, std::size_t at, bool syncsafe) {
    std::uint32_t size = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        Check(!syncsafe || bytes[at + i] < 0x80);
        size = (size << (syncsafe ? 7 : 8)) | bytes[at + i];
    }
    return size;
}

void CheckMadeTag(const std::vector<std::uint8_t>& tag) {
    Check(tag.size() > 10 && tag[0] == 'I' && tag[1] == 'D' && tag[2] == '3');
    const int version = tag[3];
    Check(version == 3 || version == 4);
    Check(tag[4] == 0 && tag[5] == 0);
    Check(SizeAt(tag, 6, true) == tag.size() - 10);
    std::size_t at = 10;
    while (at < tag.size()) {
        Check(at + 10 <= tag.size());
        const std::string_view id(reinterpret_cast<const char*>(&tag[at]), 4);
        Check(id != "TLEN" && id != "SEEK" && id != "ASPI" && id != "MLLT");
        at += 10 + SizeAt(tag, at + 4, version == 4);
    }
    Check(at == tag.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::size_t titleSize = std::min<std::size_t>(data[0] % 64, size - 1);
    snipora::TagOptions options;
    options.Title = std::string(reinterpret_cast<const char*>(data + 1), titleSize);
    options.Year = "2024";
    options.Comment = "c";
    options.Track = 3;
    const std::span<const std::uint8_t> source(data + 1 + titleSize, size - 1 - titleSize);
    const snipora::ClipTag clip = snipora::MakeClipTag(options, source);
    if (std::ranges::equal(clip.bytes, source))
        return 0;
    CheckMadeTag(clip.bytes);
    return 0;
}
