// Arbitrary bytes as a cue sheet: read or refused, never a crash, and what is read holds to
// what the split relies on.
#include "cli/common/TagDate.h"
#include "cli/pieces/CueSheet.h"
#include "cli/pieces/PieceList.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void Check(bool ok) {
    if (!ok)
        std::abort();
}

// Counts as a control any byte below 0x20, DEL, or the two-byte UTF-8 form of U+0080 to U+009F
// (0xC2 then 0x80 to 0x9F); a lone 0xC2 at the very end does not count.
bool HasControl(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20 || byte == 0x7F ||
            (byte == 0xC2 && i + 1 < text.size() &&
             static_cast<unsigned char>(text[i + 1]) <= 0x9F &&
             static_cast<unsigned char>(text[i + 1]) >= 0x80))
            return true;
    }
    return false;
}

void CheckTexts(const snipora::CueTexts& texts) {
    for (const std::string* text :
         {&texts.title, &texts.performer, &texts.songwriter, &texts.date, &texts.genre})
        Check(!HasControl(*text));
    // A date counts as well-formed only if Id3v2Timestamp returns it unchanged, so the reader must
    // already have put it into that form.
    Check(texts.date.empty() || snipora::Id3v2Timestamp(texts.date) == texts.date);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    snipora::CueSheet sheet;
    try {
        // Texts that are not UTF-8 are read as code page 1252, and every refusal's message must
        // begin with the name given here.
        sheet = snipora::ReadCueSheet(bytes, 1252, "fuzz.cue");
    } catch (const snipora::CueSheetError& error) {
        Check(error.Line() >= 0 && std::string_view(error.what()).starts_with("fuzz.cue"));
        return 0;
    }
    Check(!sheet.tracks.empty() && sheet.tracks.size() <= 99 && !sheet.fileName.empty());
    Check(!HasControl(sheet.fileName));
    CheckTexts(sheet.disc);
    int number = 0;
    for (const snipora::CueTrack& track : sheet.tracks) {
        // Numbers must rise strictly and stay within 1 to 99, so a repeated or falling track
        // number fails here.
        Check(track.number > number && track.number <= 99 && track.line > 0);
        // A pregap never reaches back past frame zero, because it is no larger than the track's
        // start.
        Check(track.startFrames >= 0 &&
              (!track.pregapFrames || *track.pregapFrames <= track.startFrames));
        CheckTexts(track.texts);
        number = track.number;
    }
    // Naming the audio file only has to run without crashing; its result is not checked.
    snipora::CueNamesFile(sheet, "/music/set.mp3");

    // An hour and a half at 44.1 kHz: pieces for every track, or a refusal naming its line.
    for (const auto pregap :
         {snipora::PregapGoes::ToTrackBefore, snipora::PregapGoes::ToOwnTrack}) {
        try {
            // 5400 seconds times 44100 gives 238140000 samples at 44100 Hz, enough for any start a
            // cue sheet can state.
            const auto pieces =
                snipora::PiecesOfCue(sheet, snipora::AudioLength{5400LL * 44100, 44100}, pregap);
            Check(pieces.size() == sheet.tracks.size());
        } catch (const snipora::CueSheetError& error) {
            // A refused split, unlike a refused read, must point at a real line of the sheet.
            Check(error.Line() > 0);
        }
    }
    return 0;
}
