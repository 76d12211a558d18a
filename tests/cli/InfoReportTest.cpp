/*
 * Tests the report of an MP3's details: JsonString, InfoToJson and InfoToText over a TMp3DataInfo
 * record, optionally with GaplessInfo from the information frame. TaggedInfo gives one fully set
 * record; each test changes a field or two and looks for the exact fragment that must follow, so
 * field order and number formats are fixed by these expectations.
 */
#include "cli/cut/InfoReport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using namespace snipora;

TEST(JsonString, EscapesAndRepairsWhatJsonCannotHoldRaw) {
    const std::pair<std::string, std::string> cases[] = {
        {"plain", "\"plain\""},
        {"a\"b\\c", R"("a\"b\\c")"},
        {"tab\tnl\ncr\r", R"("tab\u0009nl\u000acr\u000d")"},
        {std::string("\x01\x1f", 2), R"("\u0001\u001f")"},
        {"\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x8E\xB5", "\"\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x8E\xB5\""},
        {"\xE9t\xE9", "\"\xEF\xBF\xBDt\xEF\xBF\xBD\""}, // Latin-1 bytes in a file name
        {"\xC3", "\"\xEF\xBF\xBD\""},                   // cut-off sequence
        {"\xC0\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},   // overlong '/'
        {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""}, // surrogate
    };
    for (const auto& [raw, json] : cases)
        EXPECT_EQ(JsonString(raw), json) << raw;
}

// The ID3v1 fields are fixed-width arrays, so the ten-byte memcpy stores the title with no
// terminator and the JSON must stop at the field's width. A duration of 3723004 ms is 1 h, 2 min
// and 3.004 s.
TMp3DataInfo TaggedInfo() {
    TMp3DataInfo info;
    info.FileName = "dir/song \"1\".mp3";
    info.FileSize = 57600000;
    info.IsMp3 = true;
    info.Bitrate = 128;
    info.SampleRate = 44100;
    info.FrameSize = 417;
    info.Version = 2.5;
    info.Layer = 3;
    info.Id3v1Size = 128;
    info.Duration = 3723004;
    std::memcpy(info.Id3Tag.Marker, "TAG", 3);
    std::memcpy(info.Id3Tag.Title, "Title\nline", 10);
    std::memcpy(info.Id3Tag.Comment, "c", 1);
    info.Id3Tag.Track = 7;
    info.Id3Tag.Genre = 17;
    return info;
}

TEST(InfoToJson, AllFieldsInOrderAndTheTagWhenPresent) {
    // AverageBitrate is left at its default here, and the average reported is then the first
    // frame's 128.
    EXPECT_EQ(InfoToJson(TaggedInfo()),
              R"({"FileName":"dir/song \"1\".mp3","FileSize":57600000,"IsMp3":true,)"
              R"("Bitrate":128,"average_bitrate":128,"SampleRate":44100,"FrameSize":417,)"
              R"("Version":2.5,"Layer":3,)"
              R"("Padding":0,"Mono":false,"Xing":false,"Id3v1Size":128,"Id3v2Size":0,)"
              R"("ApeSize":0,"ZeroPad":0,"Duration":3723004,"Id3Tag":{"Title":"Title\u000aline",)"
              R"("Artist":"","Album":"","Year":"","Comment":"c","Track":7,"Genre":17}})");
}

// A TAG marker and filled fields are ignored once Id3v1Size is 0; Version 1.0 prints as the
// integer form "1".
TEST(InfoToJson, TagIsNullWithoutAnId3v1TagWhateverTheRecordHolds) {
    TMp3DataInfo info = TaggedInfo();
    info.Id3v1Size = 0;
    info.Version = 1.0;
    std::string json = InfoToJson(info);
    EXPECT_NE(json.find(R"("Version":1,)"), std::string::npos) << json;
    EXPECT_TRUE(json.ends_with(R"("Id3Tag":null})")) << json;
}

TEST(InfoToJson, AVbrFileGivesTheAverageBesideTheFirstFramesBitrate) {
    TMp3DataInfo info = TaggedInfo();
    // With an average that differs from the first frame's, the JSON gives both and the text marks
    // the file as VBR.
    info.AverageBitrate = 67;
    EXPECT_NE(InfoToJson(info).find(R"("Bitrate":128,"average_bitrate":67,)"), std::string::npos);
    EXPECT_NE(InfoToText(info).find("Bitrate: 128 kbit/s\naverage_bitrate: 67 kbit/s (VBR)\n"),
              std::string::npos)
        << InfoToText(info);
}

TEST(InfoToText, ReadableLinesWithTimeAndGenreName) {
    std::string text = InfoToText(TaggedInfo());
    // 3723004 ms shows as 001:02:03.004, with three digits of hours; the tag's title is shown
    // JSON-escaped, and genre 17 shows with its name.
    for (const char* line :
         {"FileName: dir/song \"1\".mp3\n", "Duration: 3723004 ms (001:02:03.004)\n",
          "  Title: \"Title\\u000aline\"\n", "  Genre: 17 (Rock)\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n---\n" << text;
}

// EncoderDelay, EncoderPadding, InfoFrame and SeekTable come between Duration and Id3Tag when
// GaplessInfo is passed.
TEST(InfoToJson, WhatTheInformationFrameSaysFollowsTheDuration) {
    snipora::GaplessInfo gap;
    gap.infoFrame = "Xing";
    gap.seekTable = true;
    gap.xing.emplace();
    gap.xing->lame.emplace();
    gap.xing->lame->delay = 576;
    gap.xing->lame->padding = 1008;
    EXPECT_NE(InfoToJson(TaggedInfo(), gap)
                  .find(R"("Duration":3723004,"EncoderDelay":576,"EncoderPadding":1008,)"
                        R"("InfoFrame":"Xing","SeekTable":true,"Id3Tag":{)"),
              std::string::npos);
    const std::string text = InfoToText(TaggedInfo(), gap);
    EXPECT_NE(text.find("EncoderDelay: 576 samples\nEncoderPadding: 1008 samples\n"),
              std::string::npos)
        << text;

    // Without the LAME extension the delay and padding are null in JSON and explained in the text,
    // while the information frame is still named.
    gap.xing->lame.reset(); // an information frame without the extension
    EXPECT_NE(InfoToJson(TaggedInfo(), gap)
                  .find(R"("EncoderDelay":null,"EncoderPadding":null,"InfoFrame":"Xing")"),
              std::string::npos);
    EXPECT_NE(InfoToText(TaggedInfo(), gap).find("EncoderDelay: none (no LAME extension)"),
              std::string::npos);
}

} // namespace
