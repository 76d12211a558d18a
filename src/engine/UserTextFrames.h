#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace snipora {

// A user text frame (TXXX) of an ID3v2 tag: how ReplayGain values travel in MP3 files.
struct UserText {
    std::string description;
    std::string value; // ASCII
};

// The tag (header and frames, as it stands at the start of a file; empty for none) with every
// TXXX frame whose description is among texts or remove, compared without regard to case, taken
// out, and texts added. A new tag is ID3v2.3; an existing one keeps its version and every other
// frame byte for byte, and loses its padding. A tag left without frames is dropped. Empty when
// the tag is of a kind this does not rewrite: ID3v2.2, unsynchronised, with an extended header
// or a footer, or with frames that run past its end. A tag that nothing changes comes back as it
// was.
std::optional<std::vector<std::uint8_t>> SetUserTexts(std::span<const std::uint8_t> tag,
                                                      const std::vector<UserText>& texts,
                                                      const std::vector<std::string>& remove = {});

} // namespace snipora
