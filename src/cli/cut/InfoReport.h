#pragma once

#include "cli/common/JsonString.h"
#include "engine/GaplessInfo.h"
#include "engine/OrvoMp3.h"

#include <string>

namespace snipora {

// The analysis as one JSON object; Id3Tag is null unless the file ends with an ID3v1 tag.
// Bitrate is the first frame's; average_bitrate that of all the frames, the same for CBR.
std::string InfoToJson(const TMp3DataInfo& info);

// The same facts as "Key: value" lines.
std::string InfoToText(const TMp3DataInfo& info);

// The same, with what the stream's information frame says after Duration: EncoderDelay and
// EncoderPadding (null without a LAME extension), InfoFrame ("Xing", "Info", "VBRI" or null)
// and SeekTable.
std::string InfoToJson(const TMp3DataInfo& info, const GaplessInfo& gap);
std::string InfoToText(const TMp3DataInfo& info, const GaplessInfo& gap);
// The analysis snipora-cut reports: the window's, with a playing time that may pass 2^31 ms.
TMp3DataInfo AnalyseWithFullLength(const std::string& fileName);
// What the information frame of the analysed file says; nothing when it is not an MP3 file.
GaplessInfo ReadGaplessInfo(const TMp3DataInfo& info);

} // namespace snipora
