#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace snipora {

// One chapter of a file: a stretch of its gapless timeline and the audio frames that hold it.
struct Chapter {
    std::string title;
    std::int64_t startMs = 0;
    std::int64_t endMs = 0;
    // Offsets of the first byte of its first frame and of the frame after its last, from the
    // start of the file; 0xFFFFFFFF where a file read says none.
    std::int64_t startByte = 0;
    std::int64_t endByte = 0;
    std::string url;                 // WXXX: a link for the chapter; empty for none
    std::vector<std::uint8_t> image; // APIC: a JPEG or PNG picture; empty for none
    std::string imageType;           // its MIME type
};

// The chapters of a file in playing order, under one table of contents.
struct ChapterList {
    std::string title; // of the table of contents
    std::vector<Chapter> chapters;
};

} // namespace snipora
