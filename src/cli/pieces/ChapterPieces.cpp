/*
 * Turns the chapters of a file's own leading ID3v2 tag into split pieces, one per chapter. The
 * chapters' byte offsets are made non-decreasing and looked up as frames in one pass. A chapter
 * whose offset survives unchanged and names a frame start begins at that frame's first sample; any
 * other falls back on its start time. Each piece ends where the next begins, and the last is left
 * open.
 */
#include "cli/pieces/ChapterPieces.h"

#include "cli/common/ChapterFrames.h"
#include "cli/common/UsageError.h"
#include "engine/FramePlaces.h"
#include "engine/LeadingTag.h"

namespace snipora {

std::vector<Piece> PiecesOfChapters(const std::string& input, AudioLength audio) {
    const ChapterList list = ReadChapterFrames(ReadLeadingId3v2(input));
    if (list.chapters.empty())
        throw UsageError("its ID3v2 tag holds no chapters to split by");
    std::vector<std::int64_t> offsets;
    for (const Chapter& chapter : list.chapters)
        offsets.push_back(chapter.startByte);
    SourceFile source(input);
    // Offsets are looked up in rising order; chapters whose offsets are not fall back on time.
    std::vector<std::int64_t> rising = offsets;
    // Each offset is raised to at least the one before. For example, 100, 50, 300 become 100, 100,
    // 300, and the second chapter, no longer at its own offset, is then placed by time.
    for (std::size_t i = 1; i < rising.size(); ++i)
        rising[i] = std::max(rising[i], rising[i - 1]);
    const std::vector<std::optional<std::int64_t>> samples = FirstSamplesAt(source, rising);

    std::vector<Piece> pieces;
    std::int64_t previous = -1;
    for (std::size_t i = 0; i < list.chapters.size(); ++i) {
        const Chapter& chapter = list.chapters[i];
        // The first chapter always starts at sample 0, whatever its offset or time says.
        std::int64_t start = 0;
        if (i > 0)
            start = samples[i] && rising[i] == offsets[i] ? *samples[i]
                                                          : chapter.startMs * audio.rate / 1000;
        // A start equal to the one before would make an empty piece, so later starts must rise
        // strictly and stay below audio.samples.
        if (i > 0 && (start <= previous || start >= audio.samples))
            throw UsageError("chapter " + std::to_string(i + 1) + " (\"" + chapter.title +
                             "\") does not begin after the one before and before the end of "
                             "the audio");
        previous = start;
        Piece piece;
        piece.start = {start, true};
        piece.tags.title = chapter.title;
        piece.tags.album = list.title;
        if (!pieces.empty())
            pieces.back().end = piece.start;
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

} // namespace snipora
