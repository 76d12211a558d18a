#pragma once

#include "cli/common/ChapterList.h"

#include <string>

namespace snipora {

// A file's chapters for --info: a line per chapter after a heading; nothing without chapters.
std::string ChaptersToText(const ChapterList& list);

// The JSON object of --info with the chapters added as "Chapters" (an array) and
// "ChapterListTitle"; as it is for a file without chapters, as scripts have always read it.
std::string WithChaptersJson(const std::string& infoObject, const ChapterList& list);

} // namespace snipora
