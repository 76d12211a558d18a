/*
 * Checks that free-form date text becomes an ID3v2 timestamp only when it parses as a real
 * calendar date, and that a rendered piece tag carries that date: as TDRC in version 2.4, and as
 * TYER plus TDAT in version 2.3. Frame reads frame texts straight from the rendered bytes.
 */
#include "cli/common/TagDate.h"
#include "cli/pieces/Id3v2Render.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using snipora::Id3v2Timestamp;

namespace {

// Leading and trailing spaces are trimmed; ISO forms pass as they are; dd.mm.yyyy and dd/mm/yyyy
// are reordered. Leap years follow the Gregorian rule (2000 yes, 1900 no), and single-digit
// fields, mixed separators, letters or trailing text give no timestamp.
TEST(Id3v2Timestamp, WritesTheDatesItCanReadAndNothingElse) {
    const struct {
        const char* written;
        std::optional<std::string> timestamp;
    } cases[] = {
        {"2003", "2003"},
        {" 2003 ", "2003"},
        {"2003-02", "2003-02"},
        {"2003-02-01", "2003-02-01"},
        {"01.02.2003", "2003-02-01"},
        {"01/02/2003", "2003-02-01"},
        {"29.02.2004", "2004-02-29"},
        {"29.02.2000", "2000-02-29"},
        {"29.02.1900", std::nullopt},
        {"29.02.2003", std::nullopt},
        {"31.04.2003", std::nullopt},
        {"00.01.2003", std::nullopt},
        {"01.13.2003", std::nullopt},
        {"2003-13", std::nullopt},
        {"2003-02-30", std::nullopt},
        {"1.2.2003", std::nullopt},
        {"01-02-2003", std::nullopt},
        {"01.02/2003", std::nullopt},
        {"03", std::nullopt},
        {"20O3", std::nullopt},
        {"", std::nullopt},
        {"2003 (remaster 2010)", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Id3v2Timestamp(c.written), c.timestamp) << '"' << c.written << '"';
}

// The text of a frame as the tag's bytes hold it, without its encoding byte: TagLib would
// read a version 2.3 TYER and TDAT back into one TDRC.
std::string Frame(const std::vector<std::uint8_t>& tag, const char* id) {
    // Frame sizes in version 2.4 are sync-safe (7 bits per byte) but plain 32-bit in 2.3: size
    // bytes 00 00 01 00 read as 128 in 2.4 but 256 in 2.3.
    const bool syncSafe = tag.at(3) == 4;
    // The walk stops at padding (a zero byte where a frame ID would start) or when no full 10-byte
    // header fits.
    for (std::size_t at = 10; at + 10 <= tag.size() && tag[at] != 0;) {
        std::size_t size = 0;
        for (std::size_t k = 0; k < 4; ++k)
            size = size << (syncSafe ? 7 : 8) | tag[at + 4 + k];
        if (std::string(tag.begin() + at, tag.begin() + at + 4) == id) {
            // Text runs from after the 10-byte header plus the encoding byte to the frame's end,
            // and is cut at the first NUL; an absent frame also gives "".
            std::string text(tag.begin() + at + 11, tag.begin() + at + 10 + size);
            return text.substr(0, text.find('\0'));
        }
        at += 10 + size;
    }
    return "";
}

// A piece's date frame holds a timestamp readers parse, or is left out; version 2.3 takes its
// year and day from it.
TEST(RenderId3v2, WritesADateOnlyAsATimestamp) {
    const struct {
        const char* date;
        const char* tdrc;
        const char* tyer;
        const char* tdat;
    } cases[] = {
        {"1999", "1999", "1999", ""},
        {"01.02.2003", "2003-02-01", "2003", "0102"},
        {"01/02/2003", "2003-02-01", "2003", "0102"},
        {"sometime", "", "", ""},
    };
    for (const auto& c : cases) {
        snipora::PieceTags tags;
        tags.title = "Title";
        tags.date = c.date;
        // Each date is rendered in both versions, so every row checks TDRC for 2.4 and TYER/TDAT
        // for 2.3.
        const auto v4 = snipora::RenderId3v2({}, tags, {}, snipora::Id3v2Version::V4);
        EXPECT_EQ(Frame(v4, "TDRC"), c.tdrc) << c.date;
        const auto v3 = snipora::RenderId3v2({}, tags, {}, snipora::Id3v2Version::V3);
        EXPECT_EQ(Frame(v3, "TYER"), c.tyer) << c.date;
        // In 2.3, TDAT holds day then month (DDMM), so 01.02.2003 gives "0102"; a bare year gives
        // no TDAT, and unreadable text gives no date frames.
        EXPECT_EQ(Frame(v3, "TDAT"), c.tdat) << c.date;
    }
}

} // namespace
